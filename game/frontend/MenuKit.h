#pragma once
// What every home-scene panel does alike: show and hide scene objects that may be missing,
// play the button click and the purchase sound, and write a label that may be missing.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace hs {

class Text;

namespace menus {
void SetShown(const Ref<GameObject>& object, bool shown);
inline void Show(const Ref<GameObject>& object) { SetShown(object, true); }
inline void Hide(const Ref<GameObject>& object) { SetShown(object, false); }
bool IsShown(const Ref<GameObject>& object);
void SetText(const Ref<Text>& label, std::string text);
// The button click of every handler the menus call "click"; nothing without a sound player.
void Click();
void PurchaseSound();
}  // namespace menus
}  // namespace hs
