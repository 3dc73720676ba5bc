#pragma once
// What a seesaw level offers the characters in it: its set-up implements this, and the
// riders and the computer bull reach it through the hub (SeesawLevel::Of), never keeping it.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class GameManager;
class GameObject;

class SeesawLevel {
 public:
  virtual ~SeesawLevel() = default;

  // The computer bull chose rider `point` as its first target: the camera is put at that
  // rider's viewpoint at once.
  virtual void SetSeesawCameraStartPos(GameManager& /*gm*/, int /*point*/) {}
  // ... or as its next one: the camera glides there.
  virtual void SetSeesawCamera(GameManager& /*gm*/, int /*point*/) {}
  // Rider `point`'s control starts (or stops) prompting: the bull is coming for that rider.
  virtual void PromptButton(GameManager& /*gm*/, int /*point*/, bool /*prompting*/) {}
  // A struck rider asks for the camera to follow its fleeing partner; the routine runs on the
  // rider. An empty routine starts nothing.
  virtual Routine FollowOtherPlayer(GameManager& /*gm*/, int /*rider*/, Ref<GameObject> /*partner*/) {
    return {};
  }

  // The level's set-up when it is a seesaw level; null otherwise.
  static SeesawLevel* Of(const GameManager& gm);
};

}  // namespace hs
