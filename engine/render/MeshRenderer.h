#pragma once
// Draws a mesh with a material at its object's transform.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hs {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr mesh, Material material = {})
      : mesh(std::move(mesh)), material(std::move(material)) {}

  MeshPtr mesh;
  Material material;
  bool castShadows = true;  // into the sun's shadow map
  bool receiveShadows = true;
  // At qualities without a shadow map: a soft dark disc on the ground under this object.
  bool castBlobShadow = false;
  float blobShadowScale = 1;  // disc radius relative to the object's footprint

  // The mesh's bounds in world space (empty bounds at the object's position without a mesh).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hs
