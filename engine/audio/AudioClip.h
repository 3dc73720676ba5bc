#pragma once
// A sound held in memory: float PCM at 44.1 kHz, mono or stereo (interleaved L, R).
// Clips are immutable once made and shared: a playing voice keeps its clip alive.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;

  // `samples` holds frames() * channels values in -1..1. Null (with a warning) for a channel
  // count other than 1 or 2; a trailing partial frame is dropped and non-finite values read 0.
  static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels = 1);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  // Sample frames (one value per channel each).
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Seconds.
  float length() const { return static_cast<float>(frames()) / kFrequency; }
  // The value of `channel` (0 left, 1 right) at `frame`; a mono clip answers both channels.
  float Sample(size_t frame, int channel) const {
    return channels_ == 1 ? samples_[frame] : samples_[frame * 2 + (channel ? 1 : 0)];
  }
  const std::vector<float>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels)
      : name_(std::move(name)), samples_(std::move(samples)), channels_(channels) {}

  std::string name_;
  std::vector<float> samples_;
  int channels_;
};

}  // namespace hs
