#pragma once
// One shard of a shattered object: a tiny ballistic body over a flat ground that fades out and
// destroys its own object. Made by MeshExplosion; it needs no physics engine.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kits/meshexplosion/MeshExplosion.h"

namespace hs {

class MeshRenderer;

class MeshFragment : public Component {
 public:
  Vec3 velocity{0};         // m/s
  Vec3 angularVelocity{0};  // axis times degrees per second
  float groundHeight = 0;
  ExplosionSettings settings;

  // Seconds of scaled time since the burst.
  float age() const { return age_; }
  // 1 until the fade starts, then down to 0.
  float alpha() const;
  // Whether the shard lies on the ground.
  bool grounded() const { return grounded_; }

  void Start() override;
  void Update() override;

 private:
  void Move(float dt);
  void Fade(MeshRenderer& renderer);

  float baseAlpha_ = 1;
  float age_ = 0;
  bool grounded_ = false;
};

}  // namespace hs
