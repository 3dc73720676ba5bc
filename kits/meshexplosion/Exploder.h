#pragma once
// Marks a breakable object and carries how it breaks. MeshExplosion reads it from the object it
// is asked to shatter.
#include "engine/core/Component.h"
#include "kits/meshexplosion/MeshExplosion.h"

namespace hs {

class Exploder : public Component {
 public:
  ExplosionSettings settings;
  float force = 6;  // m/s the shards leave at

  // Shatters this object from the centre of its meshes, or from `origin`.
  int Explode();
  int Explode(Vec3 origin);
};

}  // namespace hs
