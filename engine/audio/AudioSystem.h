#pragma once
// The mixer behind every AudioSource. It mixes 44.1 kHz stereo float frames on demand:
// when the SDL device is open, SDL's audio thread pulls them through MixInto; without a device
// (the default, and what tests use) nothing advances until someone calls MixInto, so a test
// reads the exact mix the speakers would have received.
//
// Gain of one voice = listener volume (0 when muted) * source volume * one-shot scale
//                     * distance gain (1 unless the source asks for attenuation).
// The sum is hard-clipped to -1..1.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace hs {

class AudioSource;
class AudioListener;

class AudioSystem final : public WorldSystem {
 public:
  static constexpr int kSampleRate = AudioClip::kFrequency;
  static constexpr int kChannels = 2;
  // Voices beyond this many replace the oldest one-shot.
  static constexpr int kMaxVoices = 64;

  AudioSystem();
  ~AudioSystem() override;

  // Opens the default output device; SDL_AUDIODRIVER chooses the driver ("dummy" headless).
  // False, with a warning, when SDL has no device to give.
  bool OpenDevice();
  void CloseDevice();
  bool deviceOpen() const;

  // Overwrites `out` with the next `frames` interleaved stereo frames (2 * frames floats) and
  // advances every voice. Thread-safe; the device callback calls this same function.
  void MixInto(float* out, int frames);

  // The global listener volume, clamped to 0..1, and the mute switch (--mute).
  void SetListenerVolume(float volume);
  float listenerVolume() const;
  void SetMuted(bool muted);
  bool muted() const;

  // Voices currently sounding, main and one-shot.
  int voiceCount() const;

  // Distance gains follow the moved objects once per frame, after LateUpdate.
  void Render() override;

  // --- used by AudioSource / AudioListener; not for game code -------------------------------
  struct SourceParams {
    float volume = 1;
    float pitch = 1;
    float distanceGain = 1;
    bool loop = false;
    bool mute = false;
  };
  uint32_t RegisterSource(AudioSource& source);
  void UnregisterSource(uint32_t id);
  void SetSourceParams(uint32_t id, const SourceParams& params);
  void StartVoice(uint32_t id, AudioClipPtr clip, float volumeScale, bool main);
  void StopVoices(uint32_t id, bool mainOnly);
  bool IsSourcePlaying(uint32_t id) const;
  // Seconds into the clip of the source's main voice; 0 when it has none.
  float MainVoiceTime(uint32_t id) const;
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hs
