/*
 * Poses a figure in code each frame, without animation clips. Callers set named parameters;
 * LateUpdate reads them and turns the limbs, head and body relative to a rest pose that Capture
 * recorded. After that pose, the IK pass lets the object's other components set goals and bends
 * the limbs towards them. The order matters: last frame's IK is undone first, then the rig is
 * posed, then IK is solved on top. Disabling the component puts the rest pose back.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TwoBoneIk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace hs {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kBreathRate = 2.5f;  // radians per second
// A person whose gait is below this share of full running speed counts as standing and breathes.
constexpr float kStandingGait = 0.05f;

template <class Map, class V>
void Put(Map& map, std::string_view name, V value) {
  auto it = map.find(name);
  // A std::string is built only when a name is first stored; later writes look it up by the view.
  if (it == map.end()) {
    map.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

template <class Map, class V>
V Read(const Map& map, std::string_view name, V fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Eases in and out: 0.25 gives 0.156, 0.5 gives 0.5 and 0.75 gives 0.844.
  return t * t * (3 - 2 * t);
}
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  Put(bools_, name, value);
}
bool Animator::GetBool(std::string_view name) const {
  return Read(bools_, name, false);
}
void Animator::SetInteger(std::string_view name, int value) {
  Put(ints_, name, value);
}
int Animator::GetInteger(std::string_view name) const {
  return Read(ints_, name, 0);
}
void Animator::SetFloat(std::string_view name, float value) {
  Put(floats_, name, value);
}
float Animator::GetFloat(std::string_view name) const {
  return Read(floats_, name, 0.0f);
}
void Animator::SetTrigger(std::string_view name) {
  Put(triggers_, name, true);
}
void Animator::ResetTrigger(std::string_view name) {
  Put(triggers_, name, false);
}
bool Animator::GetTrigger(std::string_view name) const {
  return Read(triggers_, name, false);
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  Goal(goal).position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  // The slerp in SolveLimb needs unit quaternions.
  Goal(goal).rotation = glm::normalize(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  Goal(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  Goal(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

// Reads a trigger and clears it, so one SetTrigger starts one action, whereas GetTrigger leaves it
// set. A name never set counts as not raised.
bool Animator::Consume(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

void Animator::Start() {
  Capture();
  // Gives Gait a true starting point; otherwise the first frame would measure the distance from
  // the field's initial value as movement.
  lastPosition_ = transform().position();
}

// Records the rest pose that later poses are built on, so it must run while the figure is still
// unposed. Empty references are kept as parts without an object, and the posing code skips those.
void Animator::Capture() {
  auto part = [](const Ref<GameObject>& object, float sign) {
    Part p;
    p.object = object;
    p.sign = sign;
    if (object) {
      p.restPosition = object->transform().localPosition();
      p.restRotation = object->transform().localRotation();
    }
    return p;
  };
  limbs_.clear();
  for (const auto& leg : legsA) limbs_.push_back(part(leg, 1));
  for (const auto& leg : legsB) limbs_.push_back(part(leg, -1));
  // Legs come first in `limbs_` and arms from this index on; PoseJumpOrDance splits the list here.
  firstArm_ = limbs_.size();
  // An arm swings against the leg on its own side.
  for (const auto& arm : armsA) limbs_.push_back(part(arm, -1));
  for (const auto& arm : armsB) limbs_.push_back(part(arm, 1));
  body_ = part(body, 1);
  head_ = part(head, 1);
  hasIK_ = false;
  for (size_t i = 0; i < ikLimbs.size(); ++i) {
    const IKLimb& limb = ikLimbs[i];
    ikParts_[i] = {part(limb.upper, 1), part(limb.lower, 1), part(limb.end, 1), false};
    // One limb with all three parts is enough to switch the IK pass on.
    hasIK_ = hasIK_ || (limb.upper && limb.lower && limb.end);
  }
  ownRest_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  captured_ = true;
}

void Animator::Restore() {
  if (!captured_) return;
  auto rest = [](const Part& p) {
    if (!p.object) return;
    p.object->transform().SetLocalPosition(p.restPosition);
    p.object->transform().SetLocalRotation(p.restRotation);
  };
  for (const Part& limb : limbs_) rest(limb);
  rest(body_);
  rest(head_);
  // The model's own position is written back only if a jump or dance took it over; otherwise it
  // may have been moved by other code and is left alone.
  if (posed_) transform().SetLocalPosition(ownRest_);
  posed_ = false;
  for (IKParts& parts : ikParts_) {
    rest(parts.upper);
    rest(parts.lower);
    rest(parts.end);
    parts.solved = false;
  }
  transform().SetLocalRotation(restRotation_);
}

// Undoes last frame's IK before new posing. Without this, a limb the rig does not turn itself
// would start from its already bent state, and the turns would add up from frame to frame.
// Rotations are enough, since SolveLimb changes nothing else.
void Animator::RestIKLimbs() {
  for (IKParts& parts : ikParts_) {
    if (!parts.solved) continue;
    for (const Part* p : {&parts.upper, &parts.lower, &parts.end}) {
      if (p->object) p->object->transform().SetLocalRotation(p->restRotation);
    }
    parts.solved = false;
  }
}

void Animator::OnDisable() {
  Restore();
}

void Animator::Swing(const Part& part, float degrees) {
  if (!part.object) return;
  // Built from the rest rotation rather than the current one, so errors cannot accumulate. The
  // sign makes opposite limbs swing in opposite directions.
  part.object->transform().SetLocalRotation(
      part.restRotation * glm::angleAxis(glm::radians(degrees * part.sign), kRight));
}

// Returns how strongly the figure walks. A bull takes it from "walk", where negative values mean
// backwards; other rigs measure their real horizontal speed. With runSpeed 5, moving 0.05 units in
// 0.02 seconds is 2.5 units per second, so the gait is 0.5.
float Animator::Gait(float dt) {
  if (rig == Rig::Bull) return std::clamp(GetFloat("walk"), -1.0f, 1.0f);
  const Vec3 now = transform().position();
  Vec3 moved = now - lastPosition_;
  // Updated before the early return, so movement during a paused or dead frame is not counted
  // later as one large step.
  lastPosition_ = now;
  moved.y = 0;
  if (dt <= 0 || runSpeed <= 0 || GetBool(deadParameter)) return 0;
  return std::min(glm::length(moved) / dt / runSpeed, 1.0f);
}

void Animator::Turn(const Part& part, Vec3 degrees) {
  if (!part.object) return;
  part.object->transform().SetLocalRotation(part.restRotation * EulerDegrees(degrees));
}

// Poses the limbs for a jump or one of dances 1 to 3 and returns true, which tells Pose to skip
// the walking swing. Death overrides both, and being in the air overrides dancing.
bool Animator::PoseJumpOrDance(float dt) {
  const int dance = GetInteger("dancing");
  const bool inAir = GetBool("InAir");
  if (GetBool(deadParameter) || (!inAir && (dance < 1 || dance > 3))) {
    // On the first frame after a jump or dance, the position goes back to rest; after that, this
    // function no longer touches it.
    if (posed_) transform().SetLocalPosition(ownRest_);
    posed_ = false;
    dance_ = 0;
    return false;
  }
  posed_ = true;
  // Arms are signed -1 on the left (armsA) and +1 on the right, legs by their swing group.
  auto eachLeg = [&](auto&& f) {
    for (size_t i = 0; i < firstArm_; ++i) f(limbs_[i]);
  };
  auto eachArm = [&](auto&& f) {
    for (size_t i = firstArm_; i < limbs_.size(); ++i) f(limbs_[i]);
  };
  if (inAir) {
    eachLeg([](const Part& leg) { Turn(leg, {leg.sign > 0 ? -35.0f : 20.0f, 0, 0}); });
    eachArm([](const Part& arm) { Turn(arm, {-40, 0, 150 * arm.sign}); });
    transform().SetLocalPosition(ownRest_);
    return true;
  }
  dance_ += dt * danceRate;
  // `beat` completes a cycle per unit of `dance_` and `half` takes two. The bounce uses the
  // absolute value, so the figure rises twice per beat, by up to 0.07.
  const float beat = std::sin(2 * kPi * dance_);
  const float half = std::sin(kPi * dance_);
  const float bounce = 0.07f * std::abs(beat);
  transform().SetLocalPosition(ownRest_ + kUp * bounce);
  switch (dance) {
    case 1:  // arms waving overhead, weight from foot to foot
      eachArm([&](const Part& arm) { Turn(arm, {0, 0, (150 + 20 * half) * arm.sign}); });
      eachLeg([&](const Part& leg) { Turn(leg, {0, 0, 8 * half * leg.sign}); });
      break;
    case 2:  // arms pumping, hips twisting
      eachArm([&](const Part& arm) { Turn(arm, {-70 - 50 * beat * arm.sign, 0, 25 * arm.sign}); });
      eachLeg([&](const Part& leg) { Turn(leg, {10 * beat * leg.sign, 15 * half, 0}); });
      break;
    default:  // arms out, high kicks in turn
      eachArm([&](const Part& arm) { Turn(arm, {0, 0, (90 + 15 * beat) * arm.sign}); });
      // The max lets only one leg group kick at a time: while `half` is positive the legs signed
      // +1 rise by up to 50 degrees and the others rest, then they change over.
      eachLeg([&](const Part& leg) { Turn(leg, {-50 * std::max(0.0f, half * leg.sign), 0, 0}); });
      break;
  }
  return true;
}

void Animator::LateUpdate() {
  // Whether any IK exists is known only after Capture, so even a figure without a rig passes this
  // line once.
  if (rig == Rig::None && !hasIK_ && captured_) return;
  if (!captured_) Capture();
  RestIKLimbs();
  if (rig == Rig::Lever) {
    PoseLever(Time::deltaTime() * speed);
  } else if (rig != Rig::None) {
    Pose(Time::deltaTime());
  }
  if (hasIK_) IKPass();
}

void Animator::PoseLever(float dt) {
  // State 1 swings the lever to the negative side; any other value, including one never set, sends
  // it to the positive side. The lever moves there at leverRate degrees per second instead of
  // jumping.
  const float goal = GetInteger("state") == 1 ? -leverDegrees : leverDegrees;
  lever_ = MoveTowards(lever_, goal, leverRate * dt);
  if (body_.object) {
    body_.object->transform().SetLocalRotation(
        body_.restRotation * glm::angleAxis(glm::radians(lever_), kForward));
  }
}

void Animator::IKPass() {
  // Goals last one frame: a component must set its weights again in every OnAnimatorIK call, or
  // the limb goes back to the plain pose.
  for (IKGoalState& goal : goals_) goal.positionWeight = goal.rotationWeight = 0;
  for (const auto& component : gameObject().components()) {
    if (component.get() == this || !component->isActiveAndEnabled()) continue;
    component->OnAnimatorIK(0);
  }
  for (size_t i = 0; i < ikParts_.size(); ++i) SolveLimb(i);
}

// The same index selects the limb's parts, its goal and its settings, so the three lists must keep
// the same order.
void Animator::SolveLimb(size_t index) {
  IKParts& parts = ikParts_[index];
  const IKGoalState& goal = goals_[index];
  if (!parts.upper.object || !parts.lower.object || !parts.end.object) return;
  if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;
  Transform& upper = parts.upper.object->transform();
  Transform& lower = parts.lower.object->transform();
  Transform& end = parts.end.object->transform();
  parts.solved = true;

  if (goal.positionWeight > 0) {
    const TwoBoneLimb limb{upper.position(), lower.position(), end.position()};
    // Blends from where the pose has just put the limb's end: weight 0.5 aims halfway to the goal,
    // weight 1 at the goal itself.
    const Vec3 target = glm::mix(limb.end, goal.position, goal.positionWeight);
    // The bend hint is given in the model's space, so it is turned with the model and set off from
    // the limb's root to get a world position.
    const Vec3 pole = limb.root + transform().rotation() * ikLimbs[index].bendHint;
    const TwoBoneSolution solved = SolveTwoBone(limb, target, pole);
    // The turns are applied in world space, upper part first. When the lower part hangs from the
    // upper, its rotation read on the next line already includes the upper's turn.
    upper.SetRotation(solved.upperTurn * upper.rotation());
    lower.SetRotation(solved.lowerTurn * lower.rotation());
  }
  if (goal.rotationWeight > 0) {
    // Comes after the position solve, which carries the end part along with the limb; at weight 1
    // the end takes exactly the goal's rotation.
    end.SetRotation(glm::slerp(end.rotation(), goal.rotation, goal.rotationWeight));
  }
}

void Animator::Pose(float frameDt) {
  // Gait needs the real frame time because it divides a real distance by it; `speed` scales only
  // the animation's own clocks.
  const float gait = Gait(frameDt);
  const float dt = frameDt * speed;
  clock_ += dt;
  // Accumulating the phase keeps the swing continuous when the gait changes. A bull walking
  // backwards runs the phase backwards, while the absolute value below keeps the swing's size
  // positive.
  phase_ += dt * strideRate * gait;
  const float swing = strideDegrees * std::abs(gait) * std::sin(phase_);
  if (rig != Rig::Person || !PoseJumpOrDance(dt)) {
    for (const Part& limb : limbs_) Swing(limb, swing);
  }

  if (rig == Rig::Bull && Consume("attack")) attackTime_ = 0;
  // A negative time means no attack is running. The head dips along half a sine wave, deepest at
  // the middle of attackSeconds, and a new "attack" trigger restarts it from 0. A duration of 0
  // ends the attack at once.
  if (attackTime_ >= 0) {
    attackTime_ += dt;
    const float t = attackSeconds > 0 ? attackTime_ / attackSeconds : 1;
    headDip_ = t < 1 ? std::sin(kPi * t) : 0;
    if (t >= 1) attackTime_ = -1;
  }
  if (head_.object) {
    head_.object->transform().SetLocalRotation(
        head_.restRotation * glm::angleAxis(glm::radians(headDipDegrees * headDip_), kRight));
  }

  const bool dead = rig == Rig::Person && GetBool(deadParameter);
  if (dead) {
    // Stops at 1, so the figure stays down while dead; a fallSeconds of 0 drops it in one frame.
    // Halfway through, at 0.5, it leans 45 degrees.
    fall_ = std::min(1.0f, fall_ + (fallSeconds > 0 ? dt / fallSeconds : 1));
    // The figure goes down in one piece: head, arms and legs hang from the model, so turning
    // the body part alone would leave them standing.
    transform().SetLocalRotation(restRotation_ *
                                 glm::angleAxis(glm::radians(-90.0f * SmoothStep(fall_)), kRight));
  }
  if (!body_.object) return;
  const bool idle = rig == Rig::Bull ? GetBool("isIdle") : std::abs(gait) < kStandingGait;
  // Breathing fades out of use when walking or dead, and the body then sits exactly at its rest
  // position.
  const float breath = idle && !dead ? breathDepth * std::sin(clock_ * kBreathRate) : 0;
  body_.object->transform().SetLocalPosition(body_.restPosition + kUp * breath);
}

}  // namespace hs
