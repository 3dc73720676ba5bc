/*
 * Moves and turns the camera a bounded step per frame until it stands at the end position, then
 * hands over to play through EndFly, which a delayed call, the key M or an outside caller may
 * reach first.
 */
#include "game/setups/CameraFly.h"

#include "engine/core/Time.h"
#include "game/play/GameManager.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {
namespace {
constexpr float kSamePlace = 1e-3f;  // metres
}

void CameraFly::OnEnable() {
  reached = false;
  ended_ = false;
}

void CameraFly::Start() {
  m_Transform = &gameObject();
}

void CameraFly::Update() {
  if (TouchControls::GetKeyDown(Key::M)) {
    EndFly();
    return;
  }
  if (reached) return;
  Transform& t = transform();
  const float dt = Time::deltaTime();
  t.SetPosition(MoveTowards(t.position(), endPos.position, dt * static_cast<float>(speed)));
  const Quat from = t.rotation(), to = endPos.rotation();
  const float angle = glm::degrees(glm::angle(glm::inverse(from) * to));
  const float step = dt * rotSpeed;
  // The slerp fraction is this frame's step over the angle left: at 35 degrees per second a 0.02 s
  // frame steps 0.7 degrees, so with 70 left it is 0.01. The last step lands on the goal itself,
  // which also avoids dividing by a near-zero angle.
  t.SetRotation(angle <= step || angle < 1e-3f ? to : glm::slerp(from, to, step / angle));
  if (glm::distance(t.position(), endPos.position) < kSamePlace) {
    reached = true;
    Invoke("EndFly", kPauseAfterArrival, &CameraFly::EndFly);
  }
}

void CameraFly::EndFly() {
  if (ended_) return;
  ended_ = true;
  // Drops the delayed call still pending when a skip comes during the pause.
  CancelInvoke("EndFly");
  GameManager* gm = GameManager::instance.Get();
  if (gm) gm->StartWriting();
  SetEnabled(false);
  if (auto* follow = gameObject().GetComponent<ThirdPersonCamera>()) follow->SetEnabled(true);
  if (gm) GameManager::Hide(gm->skipButtonStadiumPlayer);
}

}  // namespace hs
