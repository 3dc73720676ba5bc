/*
 * Holds the dimensions of each kind of collider and turns them into Bullet shapes on request.
 * Setters store a value and raise dirty flags; the shape is made later in CreateShape, which the
 * physics WorldState can reach as a friend, from those dimensions and the scale passed in.
 * Enabling registers a collider with the PhysicsWorld, and disabling or destroying it takes it out
 * again.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsInternal.h"

namespace hs {
using physics_internal::ColliderState;
using physics_internal::ToBt;

namespace {
// Floor for half extents and radii, so a size or scale of 0 still leaves a shape with some
// thickness.
constexpr float kMinExtent = 1e-4f;

// The test is negated so that NaN, which fails every comparison, becomes 0 too. Zero itself passes
// without a warning.
float Positive(float v, const char* what) {
  if (!(v >= 0)) {
    Log::Warning("{} {} is negative or not a number; using 0", what, v);
    return 0;
  }
  return v;
}
}  // namespace

// The state must exist before a derived constructor's body runs, because those bodies call setters
// that write its dirty flag.
Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  // OnDisable clears system_, so this removes only a collider destroyed while still registered.
  if (system_) system_->state().RemoveCollider(*this);
}

void Collider::OnEnable() {
  system_ = &World::Current().GetSystem<PhysicsWorld>();
  system_->state().AddCollider(*this);
}

void Collider::OnDisable() {
  if (system_) system_->state().RemoveCollider(*this);
  system_ = nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_->owner; }

// Outside the world there is no system_ to tell, so only the collider's own flag is raised.
void Collider::MarkShapeChanged() {
  state_->shapeDirty = true;
  if (system_) system_->state().structureDirty = true;
}

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : size_(size) { SetCenter(center); }

void BoxCollider::SetSize(Vec3 size) {
  size_ = Vec3(Positive(size.x, "BoxCollider size"), Positive(size.y, "BoxCollider size"),
               Positive(size.z, "BoxCollider size"));
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale, ColliderState&) const {
  // Size 1 at scale 1 gives a half extent of 0.5 and a margin of 0.04; a side 0.1 thick has half
  // extent 0.05, which cuts the margin to 0.025.
  const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(kMinExtent));
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // The margin lies inside a box; keep it smaller than the thinnest side.
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return shape;
}

SphereCollider::SphereCollider(float radius, Vec3 center) : radius_(radius) { SetCenter(center); }

void SphereCollider::SetRadius(float radius) {
  radius_ = Positive(radius, "SphereCollider radius");
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale, ColliderState&) const {
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(radius_ * s, kMinExtent));
}

CapsuleCollider::CapsuleCollider(float radius, float height, Vec3 center)
    : radius_(radius), height_(height) {
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = Positive(radius, "CapsuleCollider radius");
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = Positive(height, "CapsuleCollider height");
  MarkShapeChanged();
}

// Radius 0.5 and height 2 at scale (1, 2, 3) give r = 1.5 and h = 4, so the cap centres are 1
// apart. A height below two radii gives 0, which is a sphere.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale, ColliderState&) const {
  const float r = std::max(radius_ * std::max(scale.x, scale.z), kMinExtent);
  const float h = height_ * scale.y;
  // Bullet's height is the distance between the two cap centres.
  return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  SetMesh(std::move(vertices), std::move(indices));
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkShapeChanged();
}

// Bullet reads the index and vertex arrays in place, so they are kept in `state` and must stay
// unchanged for as long as the shape is used.
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale, ColliderState& state) const {
  state.meshIndices.clear();
  // Starts with the indices left over after the last whole triangle: 7 indices leave 1, and one
  // bad triangle among them makes it 4.
  size_t dropped = indices_.size() % 3;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
      dropped += 3;
      continue;
    }
    state.meshIndices.insert(state.meshIndices.end(), {int(a), int(b), int(c)});
  }
  if (dropped > 0) {
    Log::Warning("MeshCollider on '{}': dropped {} indices that name no vertex or end a triangle "
                 "short", gameObject().name(), dropped);
  }
  // Past this point at least one triangle has valid indices, so there is a vertex 0 to take the
  // address of below.
  if (state.meshIndices.empty()) return nullptr;
  state.meshVertices.clear();
  // The scale is baked into the vertices, so a new scale needs a new shape.
  for (Vec3 v : vertices_) state.meshVertices.push_back(ToBt(v * scale));
  state.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      int(state.meshIndices.size() / 3), state.meshIndices.data(), int(3 * sizeof(int)),
      int(state.meshVertices.size()), state.meshVertices[0].m_floats, int(sizeof(btVector3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(state.meshArray.get(), true);
  // Without it, bodies sliding over the mesh catch on the edges between its triangles.
  state.meshEdges = std::make_unique<btTriangleInfoMap>();
  // The shape keeps a plain pointer to the edge map, so `state` has to hold on to it as well.
  btGenerateInternalEdgeInfo(shape.get(), state.meshEdges.get());
  return shape;
}

}  // namespace hs
