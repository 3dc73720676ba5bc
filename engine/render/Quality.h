#pragma once
// Graphics quality presets 1 (low), 2 (medium) and 3 (high). The level is process-wide and can
// change at any moment; the renderer picks the change up on its next frame. Plain data: headless
// runs read and set it like the real game.
#include <string>
#include <string_view>

namespace hs {

struct QualityPreset {
  std::string name;
  int shadowMapSize = 0;     // texels per side of the sun's shadow map; 0: blob shadows
  bool softShadows = false;  // extra filtering taps on the shadow map
  int msaaSamples = 0;       // 0: no multisampling
  float particleScale = 1;   // multiplies particle emission and burst counts
  float renderScale = 1;     // 3D view resolution relative to the window (UI stays sharp)
};

namespace Quality {
inline constexpr int kLow = 1, kMedium = 2, kHigh = 3;
// The level a launch starts with.
inline constexpr int kDefault = kMedium;

// Switches presets; a level outside 1..3 logs a warning and changes nothing (returns false).
bool Set(int level);
int Get();
const QualityPreset& Current();
// The preset of a valid level; the current one for anything else.
const QualityPreset& Preset(int level);
int Count();

// Whether the open window's pictures are drawn on the CPU by a software rasteriser (Mesa's
// llvmpipe or softpipe, SwiftShader): the weakest device there is, whatever its memory. False
// without a window; the renderer sets it as it starts and clears it as it goes.
bool DrawnInSoftware();
void SetDrawnInSoftware(bool software);
// Whether a driver's GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(std::string_view glRenderer);
}  // namespace Quality

}  // namespace hs
