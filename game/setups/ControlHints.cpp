/*
 * Picks one of six fixed lines by side and input device, and writes it to a label when either
 * changes.
 */
#include "game/setups/ControlHints.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/play/GameManager.h"

namespace hs {

std::string_view ControlHints::HintFor(CharacterType side, InputDevice device) {
  const bool bull = side == CharacterType::Bull;
  switch (device) {
    case InputDevice::Gamepad:
      return bull ? "Left stick: run and turn    A: charge    START: pause"
                  : "Left stick: run    LB / RB: sprint    A: jump    START: pause";
    case InputDevice::Touch:
      return bull ? "Stick: run and turn    ATTACK: charge    II: pause"
                  : "Stick: run    drag: look around    II: pause";
    // Leaves the switch for the keyboard line below, which also serves a device value outside
    // these cases.
    case InputDevice::Keyboard:
      break;
  }
  return bull ? "W A S D or arrows: run and turn    SPACE: charge    ESC: pause"
              : "W A S D: run    SHIFT: sprint    SPACE: jump    ESC: pause";
}

void ControlHints::Update() {
  if (!label) label = gameObject().GetComponent<Text>();
  if (!label) return;
  const InputDevice device = Input::Get().lastDevice();
  const GameManager* gm = GameManager::instance.Get();
  const CharacterType side = gm ? gm->currentCharacterType : CharacterType::Bull;
  // written_ forces the first write: the remembered device and side start as keyboard and bull, so
  // on a bull level played from the keyboard nothing would seem to have changed.
  if (written_ && device == device_ && side == side_) return;
  written_ = true;
  device_ = device;
  side_ = side;
  label->text = std::string(HintFor(side, device));
}

}  // namespace hs
