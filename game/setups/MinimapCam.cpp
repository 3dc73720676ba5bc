/*
 * Chooses the character to follow on enabling and moves the camera over it each frame.
 */
#include "game/setups/MinimapCam.h"

#include "game/play/GameManager.h"

namespace hs {

void MinimapCam::OnEnable() {
  if (player) return;
  if (const GameManager* gm = GameManager::instance.Get()) {
    player = gm->currentCharacterType == CharacterType::Bull ? gm->bullObj : gm->playerObj;
  }
  m_Transform = &gameObject();
}

void MinimapCam::LateUpdate() {
  if (!player || !m_Transform) return;
  // The offset is along world up, so the character's own turning or tipping does not shift the
  // camera.
  pos = player->transform().position() + Vec3(0, kHeight, 0);
  m_Transform->transform().SetPosition(pos);
}

}  // namespace hs
