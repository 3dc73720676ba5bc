/*
 * Gives the level set-ups small, independent steps for showing arenas, boxes and controls, finding
 * or creating objects by name, and placing fireworks. The steps keep no state of their own: they
 * act on the hub's objects, the current world and the prefab registry. Names that cannot be
 * resolved produce a warning and are passed over, so a level with gaps in its data still builds.
 */
#include "game/setups/SetupSteps.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/NumberText.h"
#include "game/play/GameManager.h"
#include "kits/minimap/Minimap.h"

namespace hs::SetupSteps {
namespace {
constexpr int kGiftDraws = 2;
constexpr char kKillsGap[] = "     ";
constexpr Vec3 kFireworksUnderCamera{0, -20, 20};
}  // namespace

void ShowStadium(GameManager& gm) {
  // The last gift is never drawn: the draw's upper bound is the last index, excluded.
  const int drawable = static_cast<int>(gm.gifts.size()) - 1;
  // With 5 gifts, drawable is 4 and the draw gives 0 to 3. With one gift or none, drawable is 0 or
  // -1 and the loop does not run.
  for (int i = 0; i < kGiftDraws && drawable > 0; ++i) {
    GameManager::Show(gm.gifts[static_cast<size_t>(Random::Range(0, drawable))]);
  }
  GameManager::Hide(gm.finishLine);
  GameManager::Show(gm.stadiumEnv);
  GameManager::Hide(gm.streetEnv);
}

void ShowStreet(GameManager& gm) {
  GameManager::Show(gm.finishLine);
  GameManager::Hide(gm.stadiumEnv);
  GameManager::Show(gm.streetEnv);
}

void ShowMinimapOn(GameManager& gm, GameObject& target) {
  // A map object without a Minimap component gets no target, but it and its camera are still
  // shown.
  if (Minimap* map = gm.minimap ? gm.minimap->GetComponent<Minimap>() : nullptr) {
    map->target = target;
  }
  GameManager::Show(gm.minimap);
  GameManager::Show(gm.minimapCam);
}

void ShowKillsBox(GameManager& gm, int target) {
  GameManager::SetText(gm.killsText, CounterText(0) + kKillsGap + CounterText(target));
  GameManager::Show(GameManager::ParentOf(gm.killsText));
}

void ShowBullControls(GameManager& gm) {
  GameManager::Hide(gm.humanTouchCanvas);
  GameManager::Show(gm.bullControlsPanel);
}

GameObject* FindSceneObject(std::string_view name, std::string_view what) {
  GameObject* found = nullptr;
  // The walk visits every object and keeps the first match, so later objects of the same name are
  // ignored.
  World::Current().ForEachObject(
      [&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
      },
      true);
  if (!found) Log::Warning("Level set-up: no scene object '{}' for {}", name, what);
  return found;
}

void ShowNamed(const std::vector<SceneObjectName>& names, std::string_view what) {
  for (const SceneObjectName& name : names) {
    if (GameObject* o = FindSceneObject(name, what)) o->SetActive(true);
  }
}

GameObject* Spawn(const PrefabName& name, const Pose& pose) {
  const Prefab* prefab = Prefabs::Find(name);
  if (!prefab) {
    Log::Warning("Level set-up: no template '{}'; nothing is created for it", name);
    return nullptr;
  }
  GameObject& made = Instantiate(*prefab, pose.position, pose.rotation());
  // Activated explicitly, so that a copy of a hidden template appears too.
  made.SetActive(true);
  return &made;
}

void PlaceAt(GameObject& object, const Pose& pose) {
  object.transform().SetPositionAndRotation(pose.position, pose.rotation());
}

void FireworksOn(GameManager& gm, GameObject& camera) {
  if (!gm.fireworks) return;
  Transform& t = gm.fireworks->transform();
  // Parented first, because the local position is measured from the camera; the fireworks then
  // move with it as it orbits.
  t.SetParent(&camera.transform(), false);
  t.SetLocalPosition(kFireworksUnderCamera);
  GameManager::Show(gm.fireworks);
}

}  // namespace hs::SetupSteps
