#pragma once
// Tiny looping motions that make the arenas feel alive. Each moves only its own object, about
// the local pose it had when it started, on scaled time (so a paused game holds still).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs::art {

// Rises and sinks: a cheering block of the crowd, a floating gift.
class Bob : public Component {
 public:
  float height = 0.08f;  // metres above and below the rest position
  float rate = 2.0f;     // cycles per second
  float phase = 0;       // 0..1 of a cycle

  void Start() override;
  void Update() override;

 private:
  Vec3 rest_{0};
  float time_ = 0;
};

// Turns steadily about its local up axis.
class Spin : public Component {
 public:
  float degreesPerSecond = 90;
  void Update() override;
};

// Swings to and fro about its local up axis: a flag in the wind.
class Sway : public Component {
 public:
  float degrees = 12;
  float rate = 0.6f;  // cycles per second
  float phase = 0;

  void Start() override;
  void Update() override;

 private:
  Quat rest_{1, 0, 0, 0};
  float time_ = 0;
};

}  // namespace hs::art
