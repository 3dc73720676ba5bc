#pragma once
// Shatters an object into flying shards that fall, bounce, fade and go.
//
// Every active MeshRenderer in the object's tree is cut into pieces: clusters of neighbouring
// triangles, each extruded inwards into a thin solid shard (seen from any side as it tumbles),
// baked in world space and carrying a copy of its renderer's material. Small meshes are
// subdivided first, so a twelve-triangle crate still breaks into a couple of dozen pieces; a big
// mesh is clustered down to the cap, so one prop can never flood a frame.
//
// The object itself is deactivated, not destroyed: references to it stay valid, and since an
// inactive object shows no meshes a second request for it shatters nothing.
//
// A null object, an inactive one or one without meshes shatters nothing; the last is noted in
// the log at info level.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

struct ExplosionSettings {
  int targetFragments = 24;  // pieces wanted per explosion
  int maxFragments = 48;     // never more than this, whatever the meshes
  float thickness = 0.06f;   // metres a shard reaches behind its surface

  float upKick = 2.5f;        // m/s added upwards to every shard
  float speedSpread = 0.35f;  // each shard's speed is force times 1 plus or minus this
  float maxSpin = 540;        // degrees per second

  float gravity = 9.81f;         // m/s²
  float bounce = 0.3f;           // share of the falling speed kept at a bounce
  float groundFriction = 4;      // 1/s: how fast sliding and spinning die out on the ground
  bool groundFromBounds = true;  // the ground is the object's lowest point when it burst...
  float groundHeight = 0;        // ...or this height

  float fadeDelay = 0.5f;     // seconds at full opacity
  float fadeDuration = 2.0f;  // seconds from full opacity to none; then the shard is destroyed
};

class MeshExplosion {
 public:
  // Shatters `object` with shards flung away from `origin` at about `force` m/s. An Exploder
  // on the object supplies the settings; otherwise the defaults apply. Returns the shards made.
  static int Explode(GameObject* object, Vec3 origin, float force);
  static int Explode(GameObject* object, Vec3 origin, float force,
                     const ExplosionSettings& settings);
  // From the centre of the object's meshes, at the Exploder's force (or 6 m/s).
  static int Explode(GameObject* object);
};

}  // namespace hs
