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

// Creates a template of the prefab registry at a pose; null (with a warning) for a name that
// is not registered.
GameObject* Spawn(const PrefabName& name, const Pose& pose);
void PlaceAt(GameObject& object, const Pose& pose);

// The celebration's fireworks: under `camera` at local (0, -20, 20), shown.
void FireworksOn(GameManager& gm, GameObject& camera);

}  // namespace SetupSteps
}  // namespace hs
