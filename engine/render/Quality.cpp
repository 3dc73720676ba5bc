/*
 * Keeps the process-wide quality level as a 1-based number and resolves it to a row of a fixed
 * preset table. Set is the gate that holds the number within the table, which is why Current can
 * index without a check. The software-drawing flag sits beside the level and does not influence
 * it.
 */
#include "engine/render/Quality.h"

#include <array>

#include "engine/core/Log.h"

namespace hs::Quality {
namespace {
const std::array<QualityPreset, 3>& Presets() {
  static const std::array<QualityPreset, 3> presets{{
      {"Low", 0, false, 0, 0.5f, 0.75f},
      {"Medium", 1024, false, 2, 0.75f, 1.0f},
      {"High", 2048, true, 4, 1.0f, 1.0f},
  }};
  return presets;
}
int gLevel = kDefault;
bool gSoftware = false;
}  // namespace

bool Set(int level) {
  if (level < 1 || level > Count()) {
    Log::Warning("Quality level {} is not one of 1..{}; keeping level {}", level, Count(), gLevel);
    return false;
  }
  gLevel = level;
  return true;
}

int Get() {
  return gLevel;
}
const QualityPreset& Current() {
  // Levels start at 1 and rows at 0, so level 2 reads index 1, the Medium row.
  return Presets()[gLevel - 1];
}
const QualityPreset& Preset(int level) {
  return level >= 1 && level <= Count() ? Presets()[level - 1] : Current();
}
int Count() {
  return static_cast<int>(Presets().size());
}

bool DrawnInSoftware() {
  return gSoftware;
}
void SetDrawnInSoftware(bool software) {
  gSoftware = software;
}
bool IsSoftwareRenderer(std::string_view glRenderer) {
  // A case-sensitive substring match, because drivers put further details around the name.
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace hs::Quality
