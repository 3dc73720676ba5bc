#pragma once
// Steps the level set-ups share: the arena each one shows, the minimap, the kills box, the
// bull controls, people and scene objects found by the names the level files use, and the
// fireworks of a celebration. Every step skips what the scene did not provide.
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/core/LevelRecords.h"

namespace hs {

class GameManager;

namespace SetupSteps {

// Stadium, both sides: two gifts from the hub's `gifts`, each drawn uniformly from all but
// the last entry (both draws may pick the same one); no finish line; the stadium shown and
// the street hidden.
void ShowStadium(GameManager& gm);
// Street, both sides: the finish line shown; the stadium hidden and the street shown.
void ShowStreet(GameManager& gm);

// The minimap follows `target`; the map and its camera are shown.
void ShowMinimapOn(GameManager& gm, GameObject& target);
// Shows the kills box with "0", five blanks and the target.
void ShowKillsBox(GameManager& gm, int target);
// The bull's controls in, the human's touch canvas out.
void ShowBullControls(GameManager& gm);

// A scene object by the name a level record gives it, hidden ones included; null (with a
// warning naming `what`) when the scene has none.
GameObject* FindSceneObject(std::string_view name, std::string_view what);
// Shows every named object (the gifts of a street record).
void ShowNamed(const std::vector<SceneObjectName>& names, std::string_view what);

// `templates`[index], or the first (with a warning naming `what`) when the index is out of
// range; null when there are none.
const PrefabName* PickTemplate(const std::vector<PrefabName>& templates, int index,
                               std::string_view what);
// Creates a template of the prefab registry at a pose; null (with a warning) for a name that
// is not registered.
GameObject* Spawn(const PrefabName& name, const Pose& pose);
void PlaceAt(GameObject& object, const Pose& pose);

// The celebration's fireworks: under `camera` at local (0, -20, 20), shown.
void FireworksOn(GameManager& gm, GameObject& camera);

// --- the human side ----------------------------------------------------------------------------

// The human player: `playersTemplates`[currentPlayer] (the first, with a warning, when the
// index is out of range) at `pose`, shown, kept in the hub's `playerObj`; the human camera
// follows it from behind and its input reader turns that camera; the human camera's object is
// shown and the bull camera's hidden.
GameObject* InstantiatePlayer(GameManager& gm, const Pose& pose);
// One computer bull per template at the matching pose, into the hub's `aiBullsInLevel`; their
// chase and minimap marker stay off until ReleaseComputerBulls.
void SpawnComputerBulls(GameManager& gm, const std::vector<PrefabName>& bulls,
                        const std::vector<Pose>& poses);
// Switches on the chase and the minimap marker of every computer bull.
void ReleaseComputerBulls(GameManager& gm);
// Every computer bull's agent speed to 0 (a won level: they stand where they are).
void HaltComputerBulls(GameManager& gm);
// The human touch canvas in, the bull controls out.
void ShowHumanControls(GameManager& gm);
// Enables the minimap marker in `object` or its children.
void ShowMarkerIn(const Ref<GameObject>& object);
// The human camera's follow behaviour on or off.
void FollowWithHumanCamera(GameManager& gm, bool follow);
// The human camera, no longer following, at `pose`.
void PlaceHumanCamera(GameManager& gm, const Pose& pose);
// The player at `pose`, standing still.
void PlacePlayer(GameManager& gm, const Pose& pose);
// The player dances one of its three dances (1..3, drawn uniformly); returns which.
int DancePlayer(GameManager& gm);

}  // namespace SetupSteps
}  // namespace hs
