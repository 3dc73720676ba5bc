#pragma once
// The line on the mission panel that says how to play: the keys, the pad's buttons or the
// on-screen controls, for whichever the player pressed last, and for the side they play.
// It follows a change of device while the panel is up.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/core/Enums.h"

namespace hs {

class Text;

class ControlHints : public Component {
 public:
  // The label written to; the Text on this object when not set.
  Ref<Text> label;

  void Update() override;

  static std::string_view HintFor(CharacterType side, InputDevice device);

 private:
  bool written_ = false;
  InputDevice device_ = InputDevice::Keyboard;
  CharacterType side_ = CharacterType::Bull;
};

}  // namespace hs
