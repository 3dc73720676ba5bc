/*
 * Turns a key press or a lost window focus into the hub's Pause or Resume, with the hub's state
 * deciding which of the two applies.
 */
#include "game/setups/PauseKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "game/play/GameManager.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {

bool Shown(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

bool TogglePressed() {
  if (TouchControls::GetKeyDown(Key::Escape)) return true;
  const Input& input = Input::Get();
  for (int i = 0; i < input.gamepadCount(); ++i)
    if (input.GetGamepad(i)->GetButtonDown(GamepadButton::Start)) return true;
  return false;
}

}  // namespace

bool PauseKeys::InPlay(const GameManager& gm) {
  const LevelPhase phase = gm.phase();
  return (phase == LevelPhase::Playing || phase == LevelPhase::Celebrating) &&
         Shown(gm.gameplayPanel);
}

void PauseKeys::Update() {
  // Followed every frame, so a focus lost while nothing could be paused is not acted on later.
  const Window* window = Window::Current();
  const bool focused = !window || window->hasFocus();
  // True for the single frame in which focus goes: the next frame finds hadFocus_ already false.
  const bool focusLost = hadFocus_ && !focused;
  hadFocus_ = focused;

  GameManager* gm = GameManager::instance.Get();
  const bool toggle = TogglePressed();
  if (!gm) return;
  if (gm->isPaused()) {
    // A press resumes only while the hub's own panel is showing; a lost focus does nothing to a
    // paused level.
    if (toggle && Shown(gm->pausePanel)) gm->Resume();
    return;
  }
  if ((toggle || focusLost) && InPlay(*gm)) gm->Pause();
}

}  // namespace hs
