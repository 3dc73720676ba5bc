/*
 * Keeps the scene's sky, fog and sun matching the most recently enabled arena. Enabled arenas wait
 * in one shared list: enabling appends and applies a look, and disabling the newest brings back
 * the one before it.
 */
#include "content/art/ArenaLook.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace hs::art {
namespace {

// Arenas shown, oldest first; the newest one's look is on the scene.
std::vector<Ref<ArenaLook>>& Shown() {
  static std::vector<Ref<ArenaLook>> shown;
  return shown;
}

// Also drops references that have gone empty, so whatever is last afterwards is a live arena.
void Forget(const ArenaLook* look) {
  auto& shown = Shown();
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [look](const Ref<ArenaLook>& r) { return !r || r.Get() == look; }),
              shown.end());
}

}  // namespace

SkyLook StadiumSky() {
  return {.ambient = {0.46f, 0.46f, 0.50f},
          .skyTop = {0.22f, 0.48f, 0.88f},
          .skyHorizon = {0.78f, 0.88f, 0.97f},
          .skyBottom = {0.62f, 0.56f, 0.46f},
          .fogColor = {0.78f, 0.86f, 0.95f},
          .fogStart = 70,
          .fogEnd = 220,
          .sunEuler = {52, -35, 0},
          .sunColor = {1.0f, 0.97f, 0.90f},
          .sunIntensity = 1.05f};
}

SkyLook StreetSky() {
  // Sets no sunIntensity, so the SkyLook default of 1 applies.
  return {.ambient = {0.44f, 0.42f, 0.48f},
          .skyTop = {0.30f, 0.45f, 0.82f},
          .skyHorizon = {0.98f, 0.80f, 0.62f},
          .skyBottom = {0.50f, 0.44f, 0.40f},
          .fogColor = {0.93f, 0.82f, 0.72f},
          .fogStart = 60,
          .fogEnd = 200,
          .sunEuler = {35, 25, 0},
          .sunColor = {1.0f, 0.88f, 0.72f}};
}

void ApplySkyLook(const SkyLook& look) {
  RenderSettings& rs = RenderSettings::Current();
  rs.ambientColor = look.ambient;
  rs.skyTopColor = look.skyTop;
  rs.skyHorizonColor = look.skyHorizon;
  rs.skyBottomColor = look.skyBottom;
  // SkyLook has no fog switch: every look turns fog on.
  rs.fog = true;
  rs.fogColor = look.fogColor;
  rs.fogStart = look.fogStart;
  rs.fogEnd = look.fogEnd;
  if (Light* sun = Light::sun()) {
    sun->transform().SetEulerAngles(look.sunEuler);
    sun->color = look.sunColor;
    sun->intensity = look.sunIntensity;
  }
}

void ArenaLook::OnEnable() {
  // Removing first moves an arena already listed to the end instead of listing it twice.
  Forget(this);
  Shown().emplace_back(this);
  ApplySkyLook(look);
}

void ArenaLook::Start() {
  // Only the newest arena may reapply, or an older one starting late would overwrite its look.
  if (!Shown().empty() && Shown().back().Get() == this) ApplySkyLook(look);
}

void ArenaLook::OnDisable() {
  // Must be read before Forget changes the last entry. With A then B shown, hiding B restores A,
  // while hiding A leaves B's look alone; hiding the last arena leaves its look in place.
  const bool wasCurrent = !Shown().empty() && Shown().back().Get() == this;
  Forget(this);
  if (wasCurrent && !Shown().empty()) ApplySkyLook(Shown().back()->look);
}

}  // namespace hs::art
