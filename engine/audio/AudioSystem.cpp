/*
 * Mixes the playing voices into stereo float blocks and keeps the table of sources that feeds
 * them. Game calls change voices and parameters under one mutex, and MixInto takes the same mutex
 * to read them and move each voice on, whether SDL's audio thread or other code calls it. A source
 * is registered first, and its id then ties its parameters to its voices. Render turns object
 * positions into distance gains once a frame. Finished voices are removed by the mix itself.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hs {

namespace {
// One sound in progress. It shares ownership of its clip, so the samples outlive a source that
// switches clips.
struct Voice {
  uint32_t source;
  AudioClipPtr clip;
  double position = 0;  // in clip frames; fractional when the pitch is not 1
  float volumeScale = 1;
  bool main = false;
  uint64_t serial = 0;  // start order, to find the oldest one-shot
};

// Linear interpolation between neighbouring frames; exact at whole positions.
float ReadClip(const AudioClip& clip, double position, int channel) {
  const size_t i = static_cast<size_t>(position);
  const float a = clip.Sample(i, channel);
  const float frac = static_cast<float>(position - static_cast<double>(i));
  // The last frame has no neighbour to blend towards, so its value is held. Otherwise position
  // 10.25 gives three quarters of frame 10 and one quarter of frame 11.
  if (frac == 0 || i + 1 >= clip.frames()) return a;
  return a + (clip.Sample(i + 1, channel) - a) * frac;
}
}  // namespace

struct AudioSystem::Impl {
  // Everything below the mutex is shared with the audio thread.
  mutable std::mutex mutex;
  std::unordered_map<uint32_t, SourceParams> params;
  std::vector<Voice> voices;
  float listenerVolume = 1;
  bool muted = false;
  uint64_t nextSerial = 1;

  // Main thread only.
  uint32_t nextSourceId = 1;
  std::unordered_map<uint32_t, Ref<AudioSource>> sources;
  std::vector<Ref<AudioListener>> listeners;
  SDL_AudioDeviceID device = 0;

  bool Advance(Voice& v, const SourceParams& p) {
    // A pitch of 0 leaves the position where it is, so the voice stays in the list without ending.
    v.position += p.pitch;
    const double length = static_cast<double>(v.clip->frames());
    if (v.position < length) return true;
    if (!(v.main && p.loop) || length == 0) return false;
    // Keeps the overshoot so that a loop stays in time: in a 100-frame clip, 99.5 plus a pitch of
    // 1.5 is 101, which wraps to 1. The remainder also copes with a step longer than the whole
    // clip.
    v.position = std::fmod(v.position, length);
    return true;
  }

  // Adds one voice into `out`; false once the voice has finished.
  bool MixVoice(Voice& v, float* out, int frames) {
    const auto it = params.find(v.source);
    if (it == params.end()) return false;
    const SourceParams& p = it->second;
    // Worked out once per block. A muted voice is mixed at gain 0 but still advances, so unmuting
    // picks it up further on.
    const float gain =
        (muted || p.mute) ? 0.0f : listenerVolume * p.volume * v.volumeScale * p.distanceGain;
    const AudioClip& clip = *v.clip;
    for (int f = 0; f < frames; ++f) {
      // Must come before the reads, since ReadClip fetches its first frame unchecked; an empty
      // clip ends here.
      if (v.position >= static_cast<double>(clip.frames())) return false;
      out[2 * f] += gain * ReadClip(clip, v.position, 0);
      out[2 * f + 1] += gain * ReadClip(clip, v.position, 1);
      if (!Advance(v, p)) return false;
    }
    return true;
  }
};

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() {
  // The device has to close while impl_ still exists, because the callback locks its mutex.
  CloseDevice();
}

bool AudioSystem::OpenDevice() {
  if (impl_->device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("No audio: SDL could not start its audio subsystem ({})", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  // About 6 ms a buffer: effects land on their frame, and a closing device (whose thread
  // finishes its buffer and then waits two more for the output to drain) is done in ~17 ms.
  want.samples = 256;
  want.userdata = this;
  want.callback = [](void* self, Uint8* stream, int bytes) {
    // A stereo float frame is 8 bytes, so a 2048-byte buffer holds 256 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    static_cast<AudioSystem*>(self)->MixInto(reinterpret_cast<float*>(stream), frames);
  };
  // No allowed changes: SDL converts our format to whatever the hardware takes.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!impl_->device) {
    Log::Warning("No audio: the output device did not open ({})", SDL_GetError());
    // Balances the successful init above, so a later attempt starts afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Log::Info("Audio device open on the '{}' driver", SDL_GetCurrentAudioDriver());
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!impl_->device) return;
  // Returns only after a running callback has finished, so nothing mixes into freed state.
  SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::deviceOpen() const {
  return impl_->device != 0;
}

void AudioSystem::MixInto(float* out, int frames) {
  if (frames <= 0) return;
  // Voices add to what is in the buffer, so it must start silent.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(impl_->mutex);
  auto& voices = impl_->voices;
  for (size_t i = 0; i < voices.size();) {
    if (impl_->MixVoice(voices[i], out, frames)) {
      ++i;
    } else {
      // The next voice slides into index i, so i does not move on.
      voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Clipping waits until all voices are summed: two at 0.8 make 1.6, which becomes 1.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::SetListenerVolume(float volume) {
  std::lock_guard lock(impl_->mutex);
  // std::clamp would let a NaN through, so any non-finite volume becomes 0.
  impl_->listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioSystem::listenerVolume() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->listenerVolume;
}

void AudioSystem::SetMuted(bool muted) {
  std::lock_guard lock(impl_->mutex);
  impl_->muted = muted;
}

bool AudioSystem::muted() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->muted;
}

int AudioSystem::voiceCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->voices.size());
}

void AudioSystem::Render() {
  const AudioListener* listener = nullptr;
  // Searches from the newest listener back, skipping references whose object is gone.
  for (auto it = impl_->listeners.rbegin(); it != impl_->listeners.rend() && !listener; ++it) {
    listener = it->Get();
  }
  for (auto& [id, ref] : impl_->sources) {
    AudioSource* s = ref.Get();
    if (!s) continue;
    float gain = 1;
    if (s->distanceAttenuation && listener) {
      const float d = glm::distance(s->transform().position(), listener->transform().position());
      const float span = std::max(s->maxDistance - s->minDistance, 1e-6f);
      // With distances 1 and 50, a source 25.5 m away gets 1 - 24.5 / 49 = 0.5. The floor on span
      // avoids dividing by zero when both distances are equal.
      gain = std::clamp(1.0f - (d - s->minDistance) / span, 0.0f, 1.0f);
    }
    if (gain != s->params_.distanceGain) {
      s->params_.distanceGain = gain;
      s->PushParams();
    }
  }
}

uint32_t AudioSystem::RegisterSource(AudioSource& source) {
  const uint32_t id = impl_->nextSourceId++;
  impl_->sources[id] = source;
  std::lock_guard lock(impl_->mutex);
  // MixVoice drops a voice whose id has no entry here, so defaults go in at once.
  impl_->params[id] = SourceParams{};
  return id;
}

void AudioSystem::UnregisterSource(uint32_t id) {
  impl_->sources.erase(id);
  std::lock_guard lock(impl_->mutex);
  impl_->params.erase(id);
  std::erase_if(impl_->voices, [id](const Voice& v) { return v.source == id; });
}

void AudioSystem::SetSourceParams(uint32_t id, const SourceParams& params) {
  std::lock_guard lock(impl_->mutex);
  impl_->params[id] = params;
}

void AudioSystem::StartVoice(uint32_t id, AudioClipPtr clip, float volumeScale, bool main) {
  if (!clip) return;
  std::lock_guard lock(impl_->mutex);
  auto& voices = impl_->voices;
  // Done before the limit check, so restarting a main voice frees its own slot first.
  if (main) std::erase_if(voices, [id](const Voice& v) { return v.source == id && v.main; });
  if (voices.size() >= static_cast<size_t>(kMaxVoices)) {
    auto oldest = voices.end();
    for (auto it = voices.begin(); it != voices.end(); ++it) {
      // Main voices are never evicted; the lowest serial among the one-shots goes.
      if (!it->main && (oldest == voices.end() || it->serial < oldest->serial)) oldest = it;
    }
    if (oldest == voices.end()) {
      Log::Warning("Audio: {} looping voices already play; '{}' is not started", voices.size(),
                   clip->name());
      return;
    }
    voices.erase(oldest);
  }
  voices.push_back(Voice{id, std::move(clip), 0, volumeScale, main, impl_->nextSerial++});
}

void AudioSystem::StopVoices(uint32_t id, bool mainOnly) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->voices,
                [&](const Voice& v) { return v.source == id && (v.main || !mainOnly); });
}

bool AudioSystem::IsSourcePlaying(uint32_t id) const {
  std::lock_guard lock(impl_->mutex);
  return std::any_of(impl_->voices.begin(), impl_->voices.end(),
                     [id](const Voice& v) { return v.source == id; });
}

float AudioSystem::MainVoiceTime(uint32_t id) const {
  std::lock_guard lock(impl_->mutex);
  for (const Voice& v : impl_->voices) {
    // Measures the place in the clip, not time elapsed: at pitch 2, one second of output reads as
    // 2.
    if (v.source == id && v.main) return static_cast<float>(v.position / kSampleRate);
  }
  return 0;
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first prevents duplicates and moves a re-added listener to the back, where Render
  // looks first.
  RemoveListener(listener);
  impl_->listeners.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  // Also clears out references to listeners that no longer exist.
  std::erase_if(impl_->listeners,
                [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

}  // namespace hs
