/*
 * Installs a callback that shakes the camera, and removes it on disable unless a later instance
 * has taken its place.
 */
#include "game/setups/CameraShakeHook.h"

#include "engine/core/GameObject.h"
#include "game/play/PlayHooks.h"
#include "kits/camerashake/CameraShake.h"

namespace hs {

void CameraShakeHook::OnEnable() {
  owner_ = this;
  // The callback holds a Ref and tests it on each call, falling back to the published shake once
  // this component is gone.
  PlayHooks::Current().shakeCamera = [self = Ref<CameraShakeHook>(this)](float strength) {
    CameraShake* shake = self ? self->gameObject().GetComponent<CameraShake>() : nullptr;
    if (!shake) shake = CameraShake::instance.Get();
    if (shake) shake->Shake(strength);
  };
}

void CameraShakeHook::OnDisable() {
  if (owner_.Get() != this) return;
  owner_.Reset();
  PlayHooks::Current().shakeCamera = nullptr;
}

}  // namespace hs
