#pragma once
// The human side's people: the teams the player picks from (each a person in its own kit),
// the crowd that dances round the winner, and the destination marker of the stadium.
//
// A team player's tree (+z forward, origin at the feet):
//   <root>       tag "Player", layer "Player"; Rigidbody (70 kg), capsule collider, the human
//                player's controller and input reader, minimap marker (an arrow in the kit's
//                colour, off until play)
//     Model      the person (PersonModel.h) in the team's jersey, shorts, socks and number
//       Body/Flag  the chest badge that wears the humans' flag material (FlagCloth)
#include <string>
#include <vector>

#include "content/art/Civilians.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs::art {

struct TeamLook {
  std::string name;
  CivilianLook person;  // skin, hair, jersey (top), shorts (bottom), boots (shoes), build
  Vec4 stripe;          // the band across the jersey and the collar
  Vec4 number;          // the number on the back
  Vec4 socks;
  int shirtNumber = 7;
  bool headband = false;
};

// The teams, in the order the team selection shows them (at least six).
const std::vector<TeamLook>& TeamLooks();

// Running and sprinting speeds of every team player, m/s.
inline constexpr float kTeamRunSpeed = 6.0f;
inline constexpr float kTeamSprintSpeed = 9.0f;

void BuildTeamPlayer(GameObject& root, const TeamLook& look);

// The person alone, standing in the team's kit with the flag badge on the chest: the team
// selection's showcase figure.
void BuildShowcaseTeam(GameObject& root, const TeamLook& look);

// A ring of people from every team round the origin, facing in, dancing from the start.
void BuildCelebratingCrowd(GameObject& root);

// The stadium's destination: a glowing ring and beam, a trigger tagged "Checkpoint", and a
// child "CheckpointMarker" with the minimap marker (off until play). Hidden until a level
// shows it.
GameObject& BuildCheckpointMarker(const std::string& name, Transform* parent = nullptr);

}  // namespace hs::art
