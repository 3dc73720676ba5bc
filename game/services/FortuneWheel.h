#pragma once
// The fortune wheel: a spin turns the wheel image by 25 degrees a step, a step each 0.01 s,
// slowing by a random 0.05 to 0.1 a step, and when it stops it pays the prize of the segment
// under the pointer at the top. The wheel is free once a day ("LastSpinTime", the same
// round-trip date-time as the daily reward's); one spin runs at a time.
//
// Segments are laid out clockwise from the top in the wheel's own frame, each `360 / count`
// degrees wide: a wheel turned by a degrees about z (counter-clockwise on screen) shows the
// segment at a degrees clockwise under the pointer.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class Button;
class RectTransform;
class Text;

struct WheelPrize {
  std::string label;
  int coins = 0;
  int cash = 0;
  int energy = 0;
};

class FortuneWheel : public Component {
 public:
  static constexpr const char kLastSpinTime[] = "LastSpinTime";
  static constexpr float kStartSpeed = 25;
  static constexpr float kStepSeconds = 0.01f;

  Ref<RectTransform> wheelImage;
  std::vector<WheelPrize> prizes;
  Ref<Text> resultText;
  Ref<Button> spinButton;
  // The slow-down per step; a random one (0.05..0.1) for each spin when empty.
  std::optional<float> fixedDec;

  void Start() override;
  void Update() override;

  // The spin button. Refused while a spin runs or before the day's free spin is due.
  void Spin();
  bool isSpinning() const { return IsRoutineRunning(spin_); }
  bool CanSpin() const;
  // The segment under the pointer now.
  int ShownSegment() const;
  int lastPaidSegment() const { return lastPaid_; }
  int lastSteps() const { return lastSteps_; }

 private:
  Routine SpinRoutine(float dec);
  void Pay(int segment);
  float Angle() const;

  RoutineHandle spin_;
  int lastPaid_ = -1;
  int lastSteps_ = 0;
};

}  // namespace hs
