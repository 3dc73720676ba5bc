/*
 * Guards common panel actions with null checks, so callers can pass references that a scene left
 * empty.
 */
#include "game/frontend/MenuKit.h"

#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"

namespace hs::menus {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An object that is itself active but sits under an inactive parent counts as not shown.
bool IsShown(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void Click() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->buttonClickClip);
}

void PurchaseSound() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->purchaseClip);
}

}  // namespace hs::menus
