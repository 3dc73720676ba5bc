#pragma once
// The contract between the gameplay hub and the intro camera fly of stadium levels played as
// the human: the component on the human camera's object that flies it to the level's end
// pose before play.
//
// The hub sets `startPos` and `endPos` from the level record, enables the component and shows
// the skip button (StartCameraFly); the skip button asks the component to finish now
// (SkipCameraFly calls EndFly). However the fly ends, the component calls
// GameManager::StartWriting, disables itself, re-enables the human camera's follow behaviour
// and hides the skip button.
#include "engine/core/Component.h"
#include "game/core/LevelRecords.h"

namespace hs {

class IntroFly : public Component {
 public:
  Pose startPos;
  Pose endPos;

  // Ends the fly at once, the camera staying where it is.
  virtual void EndFly() = 0;
};

}  // namespace hs
