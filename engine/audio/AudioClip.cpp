/*
 * Checks and repairs raw samples before wrapping them in an immutable shared clip, so the mixer
 * can read frames without testing them.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Log.h"

namespace hs {

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
  if (channels != 1 && channels != 2) {
    Log::Warning("Audio clip '{}' has {} channels; only mono and stereo clips are played", name,
                 channels);
    return nullptr;
  }
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    // Only stereo reaches this, and its remainder is one sample: 5 values become 4, two whole
    // frames.
    Log::Warning("Audio clip '{}' ends in half a stereo frame; the last sample is dropped", name);
    samples.pop_back();
  }
  size_t bad = 0;
  for (float& s : samples) {
    if (!std::isfinite(s)) s = 0, ++bad;
  }
  if (bad)
    Log::Warning("Audio clip '{}' had {} non-finite samples; they play as silence", name, bad);
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels));
}

}  // namespace hs
