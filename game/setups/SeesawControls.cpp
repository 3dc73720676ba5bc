/*
 * Turns pointer, keyboard and gamepad holds into calls on the level's seesaw set-up. Pointer and
 * keys alike go through SeesawButton's Press and Release, whose held_ flag keeps repeated presses
 * from reaching the level twice. SeesawKeys polls its keys each frame and remembers in holding_
 * which button each key pressed, so that the release goes to that same button. SeesawPrompt stands
 * apart and just animates a colour.
 */
#include "game/setups/SeesawControls.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "game/play/GameManager.h"
#include "game/setups/SeesawSetups.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {
constexpr Key kKeys[SeesawKeys::kSeesaws] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
constexpr GamepadButton kPadButtons[SeesawKeys::kSeesaws] = {
    GamepadButton::A, GamepadButton::B, GamepadButton::X, GamepadButton::Y};
const Vec4 kPromptColor{1, 0.78f, 0.2f, 1};
}  // namespace

void SeesawButton::Press() {
  if (held_) return;
  GameManager* gm = GameManager::instance.Get();
  SeesawPlayerSetup* level = gm ? SeesawPlayerSetup::Of(*gm) : nullptr;
  if (!level) return;
  // Set only once a level is found, so a press made without one can be tried again.
  held_ = true;
  level->RotatorDown(*gm, SeesawPlayerSetup::SeesawOf(rider), SeesawPlayerSetup::LiftOf(rider));
}

void SeesawButton::Release() {
  if (!held_) return;
  held_ = false;
  GameManager* gm = GameManager::instance.Get();
  SeesawPlayerSetup* level = gm ? SeesawPlayerSetup::Of(*gm) : nullptr;
  if (level) {
    level->RotatorUp(*gm, SeesawPlayerSetup::SeesawOf(rider), SeesawPlayerSetup::LiftOf(rider));
  }
}

bool SeesawKeys::KeyHeld(int k) const {
  if (TouchControls::GetKey(kKeys[k])) return true;
  const Input& input = Input::Get();
  for (int i = 0; i < input.gamepadCount(); ++i) {
    const Gamepad* pad = input.GetGamepad(i);
    if (pad && pad->GetButton(kPadButtons[k])) return true;
  }
  return false;
}

void SeesawKeys::Update() {
  // Only a fresh press needs the level, so a frame without one makes no cast to find it.
  const SeesawPlayerSetup* level = nullptr;
  // Key k serves riders 2k and 2k + 1 on seesaw k + 1: for k = 1 at -3 degrees the rider is 3, at
  // 0 or above it is 2.
  for (int k = 0; k < kSeesaws; ++k) {
    Ref<SeesawButton>& held = holding_[static_cast<size_t>(k)];
    const bool down = KeyHeld(k);
    if (!down) {
      if (held) held->Release();
      held = {};
      continue;
    }
    // A key stays with the rider it first pressed: as the plank swings through level the angle
    // changes sign, and choosing anew would reverse it.
    if (held) continue;
    if (!level) {
      const GameManager* gm = GameManager::instance.Get();
      level = gm ? SeesawPlayerSetup::Of(*gm) : nullptr;
      if (!level) continue;
    }
    // The rider whose end is down is the one the key lifts.
    const int rider = 2 * k + (level->Angle(k + 1) < 0 ? 1 : 0);
    const auto& buttons = level->seesawButtons();
    if (rider >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(rider)]) continue;
    GameObject& object = *buttons[static_cast<size_t>(rider)];
    auto* button = object.GetComponent<SeesawButton>();
    // holding_ stays empty here, so a key kept down is tried again next frame until its control is
    // showing.
    if (!button || !object.activeInHierarchy()) continue;
    button->Press();
    held = button;
  }
}

void SeesawKeys::OnDisable() {
  for (Ref<SeesawButton>& held : holding_) {
    if (held) held->Release();
    held = {};
  }
}

void SeesawPrompt::OnEnable() {
  time_ = 0;
}

void SeesawPrompt::Update() {
  // Unscaled: the tutorial pause freezes the game, not the prompt that explains it.
  time_ += Time::unscaledDeltaTime();
  auto* image = gameObject().GetComponent<UiImage>();
  if (!image) return;
  // Maps the sine to 0..1. At 2.5 pulses a second a cycle lasts 0.4 s: t is 0.5 at the start, 1 at
  // 0.1 s and 0 at 0.3 s.
  const float t = 0.5f + 0.5f * std::sin(time_ * rate * 2 * 3.14159265f);
  image->color = glm::mix(Vec4(1), kPromptColor, t);
}

}  // namespace hs
