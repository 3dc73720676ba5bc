#pragma once
// Position, rotation and scale in a hierarchy. Owned by its GameObject; parent and child
// pointers stay valid because destroying an object destroys its children with it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hs {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // Local pose, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  // Puts back a local position and rotation read earlier from this transform, bit for bit
  // (SetLocalRotation renormalises, which can move a unit quaternion by an ulp).
  void RestoreLocalPose(Vec3 position, Quat rotation);
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  // World pose.
  // A root transform (most moving objects) answers from its own fields, inline.
  Vec3 position() const { return parent_ ? ParentedPosition() : localPosition_; }
  Quat rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
  Vec3 lossyScale() const { return parent_ ? ParentedLossyScale() : localScale_; }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  // Each angle in [0, 360), as the rules read them (a plank's z angle).
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(Vec3 f) { SetRotation(LookRotation(f)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vec3 target, Vec3 up = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents; with `worldPositionStays` the world pose is kept, else the local pose is.
  // Refuses (and logs) a parent that is this transform or one of its descendants.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view name) const;  // direct child; "a/b" walks a path
  const std::vector<Transform*>& children() const { return children_; }
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Grows whenever this transform or an ancestor changes: physics and rendering compare it.
  uint64_t version() const { return parent_ ? ParentedVersion() : version_; }
  // The newest version any transform has: unchanged means no transform anywhere changed.
  static uint64_t LatestVersion();

 private:
  friend class GameObject;
  friend class World;
  friend GameObject& CreateGameObject(std::string name, Transform* parent);
  void Touch();
  Vec3 ParentedPosition() const;
  Quat ParentedRotation() const;
  Vec3 ParentedLossyScale() const;
  uint64_t ParentedVersion() const;
  void DetachFromParent();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t version_ = 1;
};

}  // namespace hs
