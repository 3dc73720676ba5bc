/*
 * Stores poses relative to the parent and works out world values by walking up the parent chain on
 * demand, with no world pose cached. World setters convert into the parent's space and end in the
 * local setters, which stamp the transform from one shared counter. ParentedVersion takes the
 * largest stamp along the chain, so a parent's move shows in its descendants without visiting
 * them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hs {
namespace {
uint64_t gTransformClock = 1;
}

// The clock starts at 1, as version_ does, so the first change anywhere gets 2 and differs from an
// untouched transform.
void Transform::Touch() { version_ = ++gTransformClock; }

uint64_t Transform::LatestVersion() { return gTransformClock; }

uint64_t Transform::ParentedVersion() const {
  uint64_t v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::RestoreLocalPose(Vec3 position, Quat rotation) {
  localPosition_ = position;
  localRotation_ = rotation;
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

// The Parented position, rotation and scale helpers use parent_ unchecked; the inline getters call
// them only when it is set.
Vec3 Transform::ParentedPosition() const { return parent_->TransformPoint(localPosition_); }

Quat Transform::ParentedRotation() const { return parent_->rotation() * localRotation_; }

Vec3 Transform::ParentedLossyScale() const { return parent_->lossyScale() * localScale_; }

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// Scale, turn and move, up the hierarchy: what the matrix does, without building a 4 x 4
// matrix at every level (a limb's collider asks this every step).
Vec3 Transform::TransformPoint(Vec3 p) const {
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // A local delta is turned but not scaled, so its length is in world units.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  const Quat r = EulerDegrees(eulerDegrees);
  // Quaternions apply right to left: r on the left turns about world axes after the present
  // rotation, on the right about the transform's own axes.
  if (worldSpace) {
    SetRotation(r * rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  const Vec3 d = target - position();
  // A target at this position gives no direction to face, so the rotation stays as it was.
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view name) const {
  const auto slash = name.find('/');
  const std::string_view head = name.substr(0, slash);
  for (Transform* c : children_) {
    // The first child named like the head decides the search; a later sibling of the same name is
    // not tried if the rest of the path fails.
    if (c->gameObject().name() == head) {
      return slash == std::string_view::npos ? c : c->Find(name.substr(slash + 1));
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal, so size() means the last place: among three siblings, index 9
  // becomes 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::DetachFromParent() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf starts at the transform itself, so this catches self-parenting too. A cycle would
  // make every walk up parent_ endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'",
               gameObject().name(), newParent->gameObject().name());
    return;
  }
  // Read before the links change, since these getters go through parent_.
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    localScale_ = s / glm::max(ps, Vec3(1e-6f));
  }
  // Stamped after the move: going from a parent stamped 9 to one stamped 4 could otherwise make
  // version() fall.
  Touch();
  gameObject().OnParentChanged();
}

}  // namespace hs
