#pragma once
// Where the game hears from, and the master volume of everything heard. The volume and mute
// switch belong to the current World's mixer; the component only marks a position for sources
// that attenuate with distance (the most recently enabled listener is the active one).
#include "engine/core/Component.h"

namespace hs {

class AudioListener final : public Component {
 public:
  // Master volume, clamped to 0..1; scales the whole output.
  static void SetVolume(float volume);
  static float volume();
  static void SetMute(bool muted);
  static bool muted();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hs
