#include "game/camera/CameraControl.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/Smoothing.h"

namespace hs {

namespace {
// So short that the camera lands on its place every frame; the bull's velocity seeds the
// spring so the landing carries no lag from a standing start.
constexpr float kMoveSmoothTime = 0.001f;
}  // namespace

void CameraControl::Start() {
  m_Transform = &transform();
  if (GameObject* bull = target.Get()) rb = bull->GetComponent<Rigidbody>();
}

void CameraControl::LateUpdate() {
  GameObject* bull = target.Get();
  if (!bull) return;
  if (!m_Transform) m_Transform = &transform();
  if (!rb) rb = bull->GetComponent<Rigidbody>();
  const float dt = Time::deltaTime();
  MoveToTarget(bull->transform(), dt);
  LookAtTarget(bull->transform(), dt);
}

void CameraControl::MoveToTarget(const Transform& bull, float dt) {
  destination = bull.rotation() * offsetFromTarget + bull.position();
  Vec3 velocity = rb ? rb->velocity() : Vec3(0);
  m_Transform->SetPosition(
      smoothing::SmoothDamp(m_Transform->position(), destination, velocity, kMoveSmoothTime, dt));
}

void CameraControl::LookAtTarget(const Transform& bull, float dt) {
  const Vec3 own = m_Transform->eulerAngles();
  const float yaw =
      smoothing::SmoothDampAngle(own.y, bull.eulerAngles().y, rotateVel, lookSmooth, dt);
  m_Transform->SetEulerAngles({own.x, yaw, 0});
}

}  // namespace hs
