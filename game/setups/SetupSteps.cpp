/*
 * Carries out the small scene changes that level set-ups are assembled from, as free functions
 * with no state of their own: what lasts between calls lives in the GameManager passed in. On the
 * human side the order of calls matters, because InstantiatePlayer fills playerObj and
 * SpawnComputerBulls fills aiBullsInLevel, and the steps that later place, dance, release or halt
 * them read those. A missing template, object or component makes a step do less, in some cases
 * with a warning.
 */
#include "game/setups/SetupSteps.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/actors/AIBullController.h"
#include "game/actors/HumanPlayer.h"
#include "game/core/NumberText.h"
#include "game/play/GameManager.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/thirdperson/ThirdPersonCamera.h"

namespace hs::SetupSteps {
namespace {
constexpr int kGiftDraws = 2;
constexpr char kKillsGap[] = "     ";
constexpr Vec3 kFireworksUnderCamera{0, -20, 20};
constexpr int kDances = 3;

ThirdPersonCamera* HumanFollow(GameManager& gm) {
  return gm.humanCamera ? gm.humanCamera->GetComponent<ThirdPersonCamera>() : nullptr;
}
}  // namespace

void ShowStadium(GameManager& gm) {
  // The last gift is never drawn: the draw's upper bound is the last index, excluded.
  const int drawable = static_cast<int>(gm.gifts.size()) - 1;
  // The size is cast to int before the subtraction, so an empty list gives -1 instead of wrapping
  // round. With 5 gifts drawable is 4 and the draws give 0 to 3; with one gift or none the loop
  // does not run.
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
  World::Current().ForEachObject(
      [&](GameObject& o) {
        // The callback cannot end the visit, so the !found test keeps the first match; among
        // objects sharing a name the visiting order decides.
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

// The result points into the caller's vector and holds only while that vector is alive and
// unchanged. Index 7 among 3 templates warns and yields entry 0, and so does -1, which is tested
// before the cast to size_t would turn it into a huge number.
const PrefabName* PickTemplate(const std::vector<PrefabName>& templates, int index,
                               std::string_view what) {
  if (templates.empty()) {
    Log::Warning("Level set-up: the scene has no {} templates; none is created", what);
    return nullptr;
  }
  if (index < 0 || index >= static_cast<int>(templates.size())) {
    Log::Warning("Level set-up: {} {} is not one of the {}; the first one plays", what, index,
                 templates.size());
    index = 0;
  }
  return &templates[static_cast<size_t>(index)];
}

GameObject* Spawn(const PrefabName& name, const Pose& pose) {
  const Prefab* prefab = Prefabs::Find(name);
  if (!prefab) {
    Log::Warning("Level set-up: no template '{}'; nothing is created for it", name);
    return nullptr;
  }
  GameObject& made = Instantiate(*prefab, pose.position, pose.rotation());
  made.SetActive(true);
  return &made;
}

void PlaceAt(GameObject& object, const Pose& pose) {
  object.transform().SetPositionAndRotation(pose.position, pose.rotation());
}

void FireworksOn(GameManager& gm, GameObject& camera) {
  if (!gm.fireworks) return;
  Transform& t = gm.fireworks->transform();
  t.SetParent(&camera.transform(), false);
  // Set after the parenting, so that the offset counts from this camera and not from the previous
  // parent. As a child, the object then moves along wherever the camera is placed.
  t.SetLocalPosition(kFireworksUnderCamera);
  GameManager::Show(gm.fireworks);
}

}  // namespace hs::SetupSteps

namespace hs::SetupSteps {

// Returns null for an empty template list and for an unregistered prefab name alike; playerObj and
// both cameras are then left as they were, so a caller must test the result before using it.
GameObject* InstantiatePlayer(GameManager& gm, const Pose& pose) {
  if (gm.playersTemplates.empty()) {
    Log::Warning("Level set-up: the scene has no player templates; no player is created");
    return nullptr;
  }
  int index = gm.currentPlayer;
  if (index < 0 || index >= static_cast<int>(gm.playersTemplates.size())) {
    Log::Warning("Level set-up: player {} is not one of the {} players; the first one plays", index,
                 gm.playersTemplates.size());
    index = 0;
  }
  GameObject* player = Spawn(gm.playersTemplates[static_cast<size_t>(index)], pose);
  if (!player) return nullptr;
  gm.playerObj = player;
  if (ThirdPersonCamera* follow = HumanFollow(gm)) {
    follow->SetTarget(player, true);
    // Snap comes after SetTarget so that it works from the new player and not from an earlier
    // target.
    follow->Snap();
    if (auto* reader = player->GetComponent<HumanPlayerInput>()) reader->tpCamera = follow;
    if (auto* control = player->GetComponent<HumanPlayer>()) control->rotateTarget = gm.humanCamera;
  }
  GameManager::Show(gm.humanCamera);
  GameManager::Hide(gm.bullCamera);
  return player;
}

void SpawnComputerBulls(GameManager& gm, const std::vector<PrefabName>& bulls,
                        const std::vector<Pose>& poses) {
  if (bulls.size() != poses.size()) {
    Log::Warning("Level set-up: {} computer bulls for {} poses", bulls.size(), poses.size());
  }
  // Stops at the shorter list: 3 bulls with 2 poses make 2. A bull that could not be spawned adds
  // no entry, so an index into aiBullsInLevel need not match one in the record.
  for (size_t i = 0; i < std::min(bulls.size(), poses.size()); ++i) {
    if (GameObject* bull = Spawn(bulls[i], poses[i])) gm.aiBullsInLevel.emplace_back(bull);
  }
}

void ReleaseComputerBulls(GameManager& gm) {
  for (const Ref<GameObject>& bull : gm.aiBullsInLevel) {
    if (!bull) continue;
    if (auto* chase = bull->GetComponent<AIBullController>()) chase->SetEnabled(true);
    ShowMarkerIn(bull);
  }
}

// Touches only the agents' speed: the chase component stays enabled and the bulls stay in the
// list.
void HaltComputerBulls(GameManager& gm) {
  for (const Ref<GameObject>& bull : gm.aiBullsInLevel) {
    if (auto* agent = bull ? bull->GetComponent<NavAgent>() : nullptr) agent->speed = 0;
  }
}

void ShowHumanControls(GameManager& gm) {
  GameManager::Show(gm.humanTouchCanvas);
  GameManager::Hide(gm.bullControlsPanel);
}

void ShowMarkerIn(const Ref<GameObject>& object) {
  if (!object) return;
  if (auto* marker = object->GetComponentInChildren<MinimapMarker>(true)) marker->Show();
}

void FollowWithHumanCamera(GameManager& gm, bool follow) {
  if (ThirdPersonCamera* camera = HumanFollow(gm)) camera->SetEnabled(follow);
}

void PlaceHumanCamera(GameManager& gm, const Pose& pose) {
  // Following is switched off first; a follow left running could pull the camera away from the
  // pose set next.
  FollowWithHumanCamera(gm, false);
  if (gm.humanCamera) PlaceAt(*gm.humanCamera, pose);
}

void PlacePlayer(GameManager& gm, const Pose& pose) {
  if (!gm.playerObj) return;
  PlaceAt(*gm.playerObj, pose);
  // Moving the transform does not change the body's velocity, so without this the player would
  // slide on from the new place at its old speed.
  if (auto* body = gm.playerObj->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
}

// The animator that HumanPlayer refers to is preferred, with a search through the children, hidden
// ones included, as the fallback. The number is drawn and returned even when no animator is found.
int DancePlayer(GameManager& gm) {
  const int dance = Random::Range(1, kDances + 1);
  auto* control = gm.playerObj ? gm.playerObj->GetComponent<HumanPlayer>() : nullptr;
  Animator* animator = control ? control->animator.Get() : nullptr;
  if (!animator && gm.playerObj) animator = gm.playerObj->GetComponentInChildren<Animator>(true);
  if (animator) {
    animator->SetEnabled(true);
    animator->SetInteger("dancing", dance);
  }
  return dance;
}

}  // namespace hs::SetupSteps
