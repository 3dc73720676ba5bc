/*
 * Plays music, effects and crowd noise through three separate sources, each skipped when it is not
 * set. Awake applies the stored volumes to the music and effects sources. ChangeBGMusic remembers
 * which music field was asked for, so ClipsArrived can start that track once its clip is there. A
 * crowd cheer is a routine that swells and fades the crowd source's volume.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "game/core/StaticObjects.h"

namespace hs {

void SoundManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.Get() != this) {
    Destroy(gameObject());
  }
  SettingsStore& store = SettingsStore::Global();
  SetMusicFx(store.GetFloat("MusicVolume", 1.0f));
  SetSoundFx(store.GetFloat("SoundVolume", 1.0f));
  DontDestroyOnLoad(gameObject());
}

void SoundManager::PlayOneShotClip(const AudioClipPtr& clip) {
  if (!clip) {
    if (clipsArrived_) Log::Warning("SoundManager: asked to play an empty clip");
    return;
  }
  if (soundsAudioSource) soundsAudioSource->PlayOneShot(clip);
}

void SoundManager::StopOneShotClip() {
  if (soundsAudioSource) soundsAudioSource->Stop();
}

void SoundManager::SetMusicFx(float volume) {
  if (bgAudioSource) bgAudioSource->SetVolume(volume);
}

void SoundManager::SetSoundFx(float volume) {
  if (soundsAudioSource) soundsAudioSource->SetVolume(volume);
}

void SoundManager::ChangeBGMusic(const AudioClipPtr& clip) {
  // Callers pass the field itself, which is how the wanted track is known by its place.
  wantedMusic_ = &clip == &menuBgClip       ? &SoundManager::menuBgClip
                 : &clip == &gameplayBgClip ? &SoundManager::gameplayBgClip
                                            : nullptr;
  // Comes after the request is noted, so the wanted track is remembered even without a source.
  if (!bgAudioSource) return;
  bgAudioSource->SetClip(clip);
  // An empty clip still replaces the old one but is not played; ClipsArrived starts the track
  // later.
  if (clip) bgAudioSource->Play();
}

void SoundManager::ClipsArrived() {
  clipsArrived_ = true;
  if (!wantedMusic_ || !bgAudioSource) return;
  // Reads the field as it is now, so a clip filled in after the request is found.
  const AudioClipPtr& wanted = this->*wantedMusic_;
  // Music that already has this clip is not restarted. `wanted` is a reference to the field
  // itself, so ChangeBGMusic still recognises it by its address; a copy would clear
  // `wantedMusic_`.
  if (wanted && bgAudioSource->clip() != wanted) ChangeBGMusic(wanted);
}

void SoundManager::CrowdCheer() {
  if (crowdAudioSource) crowdAudioSource->SetVolume(0.2f);
  // Two routines running at once would add their volume steps together, so the earlier cheer is
  // stopped. The reset to 0.2 lets the new one start level wherever the old one broke off.
  if (crowdCheerRoutine) StopRoutine(crowdCheerRoutine);
  crowdCheerRoutine = StartRoutine(ControlCrowdCheer());
}

void SoundManager::PlayDeathCry(int gender) {
  // Every value other than 0 picks the female list.
  const auto& cries = gender == 0 ? civilianDeadMale : civilianDeadFemale;
  if (cries.empty()) return;
  PlayOneShotClip(cries[Random::Range(0, static_cast<int>(cries.size()))]);
}

void SoundManager::AddCrowdVolume(float delta) {
  if (crowdAudioSource) crowdAudioSource->SetVolume(crowdAudioSource->volume() + delta);
}

Routine SoundManager::ControlCrowdCheer() {
  // Adds 50 x 0.018 = 0.9 in all; after two seconds the second loop takes off 100 x 0.009 = 0.9,
  // in twice as many steps, so the cheer fades more slowly than it rises.
  for (int i = 0; i < 50; ++i) {
    AddCrowdVolume(0.018f);
    co_await StaticObjects::waitPhysicsStep;
  }
  co_await StaticObjects::waitOneSecond;
  co_await StaticObjects::waitOneSecond;
  for (int i = 0; i < 100; ++i) {
    AddCrowdVolume(-0.009f);
    co_await StaticObjects::waitPhysicsStep;
  }
}

}  // namespace hs
