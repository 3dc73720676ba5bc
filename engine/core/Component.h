#pragma once
// Behaviour attached to a GameObject.
//
// Lifecycle, in the order the World calls it:
//   Awake        once, when the component is added to an active object, or at the first
//                activation of an object created inactive. Objects built by a scene or a
//                prefab are awoken after the whole tree is built, in creation order.
//   OnEnable     after Awake, and each time the component or its object becomes active again.
//   Start        once, before the component's first FixedUpdate or Update (at the next
//                start pass: components created during an Update start in the next frame).
//   FixedUpdate  every physics step (Time::deltaTime() is the fixed step there).
//   Update       every frame.
//   LateUpdate   every frame, after all Updates, routines, delayed calls and navigation.
//   OnDisable    when the component is disabled or its object deactivated or destroyed.
//   OnDestroy    once, at the end of the frame in which Destroy was called, if it had awoken.
// Physics calls OnCollisionEnter / OnTriggerEnter after a step; the animator calls
// OnAnimatorIK. An object marked by Destroy gets no further per-frame calls. Deactivating the object stops the component's routines; disabling the
// component alone does not (it only stops the per-frame calls).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledCalled_; }
  // False once the base OnCollisionEnter has been called: the component does not listen, and
  // physics need not build it a Collision.
  bool hearsCollisions() const { return !(skip_ & kSkipCollision); }

  // Routines run on behalf of this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Delayed calls by name on scaled time; cancelled when the object is destroyed.
  template <class C>
  void Invoke(std::string_view name, float seconds, void (C::*method)()) {
    C* self = static_cast<C*>(this);
    InvokeImpl(name, seconds, -1, [self, method] { (self->*method)(); });
  }
  template <class C>
  void InvokeRepeating(std::string_view name, float seconds, float rate, void (C::*method)()) {
    C* self = static_cast<C*>(this);
    InvokeImpl(name, seconds, rate, [self, method] { (self->*method)(); });
  }
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Hooks; every one is optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { skip_ |= kSkipFixed; }
  virtual void Update() { skip_ |= kSkipUpdate; }
  virtual void LateUpdate() { skip_ |= kSkipLate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) { skip_ |= kSkipCollision; }
  virtual void OnAnimatorIK(int /*layer*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  template <class T>
  friend T* ComponentCast(Component* c);
  void InvokeImpl(std::string_view name, float seconds, float repeat, std::function<void()> fn);

  // A hook left at its base version marks itself on the first call and leaves its list, so
  // components pay only for the hooks they override.
  enum : uint8_t { kSkipFixed = 1, kSkipUpdate = 2, kSkipLate = 4, kSkipCollision = 8 };

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's own, kept here: per-frame code asks often
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
  uint8_t skip_ = 0;
  uint32_t typeKey_ = 0;  // the class it was made as (ComponentCast.h); 0 when unknown
  int listIndex_[3] = {-1, -1, -1};
};

}  // namespace hs
