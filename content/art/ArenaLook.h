#pragma once
// The sky, fog, ambient light and sun of an arena. The component sits on the arena's root, so
// showing an arena puts its look on the scene and hiding it hands the look back to whichever
// arena is still shown: the hub only shows and hides roots.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs::art {

struct SkyLook {
  Vec3 ambient{0.38f, 0.40f, 0.46f};
  Vec3 skyTop{0.26f, 0.47f, 0.80f};
  Vec3 skyHorizon{0.72f, 0.82f, 0.92f};
  Vec3 skyBottom{0.42f, 0.42f, 0.40f};
  Vec3 fogColor{0.72f, 0.82f, 0.92f};
  float fogStart = 40;
  float fogEnd = 160;
  Vec3 sunEuler{50, -30, 0};  // degrees; the sun shines along its forward
  Vec3 sunColor{1, 0.96f, 0.88f};
  float sunIntensity = 1;
};

SkyLook StadiumSky();  // a bright afternoon over the bullring
SkyLook StreetSky();   // a warm, low evening sun down the street

// Writes `look` into the current RenderSettings and onto the scene's sun, if it has one.
void ApplySkyLook(const SkyLook& look);

class ArenaLook : public Component {
 public:
  SkyLook look;

  void OnEnable() override;
  void Start() override;  // again, in case the sun was enabled after this arena
  void OnDisable() override;
};

}  // namespace hs::art
