/*
 * Acts as the game-side handle to voices that live in the mixer, linked to them by an id taken at
 * construction. Setters change the local params_ and push the whole set, so a change reaches
 * voices that already sound. Play and PlayOneShot need an enabled source and a clip, and otherwise
 * log a warning and start nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace hs {

namespace {
float Clamped(float v, float lo, float hi) {
  // std::clamp would let NaN through, so a non-finite value becomes the lower bound: silence for a
  // volume, a standstill for a pitch.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}
}  // namespace

// The source belongs to the world it was made in; that world destroys its objects before its
// systems, so the mixer outlives every source registered with it.
AudioSource::AudioSource()
    : system_(&World::Current().GetSystem<AudioSystem>()), id_(system_->RegisterSource(*this)) {}

AudioSource::~AudioSource() {
  system_->UnregisterSource(id_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing without a restart.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // True limits the stop to the main voice; one-shots carry their own clip and play on.
  system_->StopVoices(id_, true);
}

void AudioSource::SetVolume(float volume) {
  params_.volume = Clamped(volume, 0, 1);
  PushParams();
}

void AudioSource::SetPitch(float pitch) {
  params_.pitch = Clamped(pitch, 0, 3);
  PushParams();
}

void AudioSource::SetLoop(bool loop) {
  params_.loop = loop;
  PushParams();
}

void AudioSource::SetMute(bool mute) {
  params_.mute = mute;
  PushParams();
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Log::Warning("AudioSource on '{}' has no clip to play", gameObject().name());
    return;
  }
  system_->StartVoice(id_, clip_, 1, true);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning("AudioSource on '{}' was asked to play a missing clip once", gameObject().name());
    return;
  }
  system_->StartVoice(id_, clip, Clamped(volumeScale, 0, 1), false);
}

void AudioSource::Stop() {
  system_->StopVoices(id_, false);
}

bool AudioSource::isPlaying() const {
  return system_->IsSourcePlaying(id_);
}

float AudioSource::time() const {
  return system_->MainVoiceTime(id_);
}

void AudioSource::OnEnable() {
  // The clip is tested here so that a source without one does not log Play's warning on each
  // enable.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::PushParams() {
  // The set includes the distanceGain that Render stored, so changing the volume does not undo the
  // attenuation.
  system_->SetSourceParams(id_, params_);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("{} on a disabled AudioSource ('{}') is ignored", what, gameObject().name());
  return false;
}

}  // namespace hs
