/*
 * Tilts the seesaw planks through their animators, keeps the rider labels turned to the camera and
 * finds the per-rider points in the scene. Start picks the label target and enables the animators
 * on the bull side only; Update then turns the labels each frame and listens for the demo key.
 */
#include "game/play/SeesawHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/LevelRecords.h"
#include "game/core/StaticObjects.h"
#include "game/play/DebugKeys.h"
#include "game/play/GameManager.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {
constexpr char kState[] = "state";

GameObject* ChildOf(const Ref<GameObject>& parent, int i) {
  if (!parent || i < 0 || i >= parent->transform().childCount()) return nullptr;
  return &parent->transform().GetChild(i)->gameObject();
}
}  // namespace

void SeesawHandler::Awake() {
  instance = this;
}

void SeesawHandler::OnDestroy() {
  // Clears the shared reference only if it still names this object, so a newer handler stays
  // registered.
  if (instance.Get() == this) instance.Reset();
}

void SeesawHandler::Start() {
  const GameManager* gm = GameManager::instance.Get();
  if (gm && gm->bullCamera) lookAtTarget = gm->bullCamera;
  const bool bullSide = gm && gm->currentEnvironment == Environment::Seesaw &&
                        gm->currentCharacterType == CharacterType::Bull;
  if (!bullSide) return;
  for (const Ref<Animator>& animator : rotatorAnimators) {
    if (animator) animator->SetEnabled(true);
  }
}

void SeesawHandler::Update() {
  FaceLabels();
  // The tilt demo is a debug key like the hub's: off unless the command line asks for them.
  if (DebugKeysEnabled() && TouchControls::GetKeyDown(Key::Z)) {
    // Without this stop, each key press would add another demo loop beside the running one.
    StopRoutine(controlSeesawAnimsRoutine);
    controlSeesawAnimsRoutine = StartRoutine(ControlSeesawAnims());
  }
}

void SeesawHandler::FaceLabels() {
  if (!lookAtTarget) return;
  const Vec3 eye = lookAtTarget->transform().position();
  for (const Ref<GameObject>& label : texts) {
    if (!label || !label->activeInHierarchy()) continue;
    // The label's front is its -z side: looking away from the eye shows it the right way round.
    Vec3 away = label->transform().position() - eye;
    // Dropping the height difference keeps the labels upright; the length test then skips an eye
    // straight above or below, which gives no direction.
    away.y = 0;
    if (glm::length(away) < 1e-4f) continue;
    label->transform().SetRotation(LookRotation(away));
  }
}

void SeesawHandler::PlayAnim(int i) {
  const int plank = i / 2;
  // The sign of i is tested itself because -1 / 2 is 0 in C++, which would pass as the first
  // plank. Rider 5 gives plank 2 and state 1.
  if (i < 0 || plank >= static_cast<int>(rotatorAnimators.size()) ||
      !rotatorAnimators[static_cast<size_t>(plank)]) {
    Log::Warning("SeesawHandler: no plank animator for rider {}", i);
    return;
  }
  rotatorAnimators[static_cast<size_t>(plank)]->SetInteger(kState, i % 2);
}

int SeesawHandler::DrawOther(int count, int previous) {
  if (count < 2) return 0;
  // Starting from previous makes the loop draw at least once; it can end because count is at least
  // 2 here.
  int drawn = previous;
  while (drawn == previous) drawn = Random::Range(0, count);
  return drawn;
}

Routine SeesawHandler::ControlSeesawAnims() {
  const GameManager* gm = GameManager::instance.Get();
  const SeesawBullLevelInfo* record = gm ? gm->CurrentRecord<SeesawBullLevelInfo>() : nullptr;
  const int riders = record ? record->noOfPlayers : static_cast<int>(players.size());
  lastState = DrawOther(riders, lastState);
  PlayAnim(lastState);
  for (int i = 0; i < kDemoSteps; ++i) co_await StaticObjects::waitOneSecond;
  // The demo repeats by starting a fresh routine, and storing its handle lets the next key press
  // stop the current round.
  controlSeesawAnimsRoutine = StartRoutine(ControlSeesawAnims());
}

GameObject* SeesawHandler::ApproachPoint(int i) const {
  return ChildOf(waypoints, i);
}

GameObject* SeesawHandler::Viewpoint(int i) const {
  return ChildOf(baseTransform, i);
}

}  // namespace hs
