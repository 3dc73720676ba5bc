#pragma once
// Plays clips on its object: one main voice (Play, which may loop) and any number of one-shots
// laid over it. Disabling or destroying the source silences everything it plays.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace hs {

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Plays the clip each time the source becomes enabled.
  bool playOnAwake = true;
  // Off by default (the game mixes in 2D). When on, the gain falls linearly from 1 at
  // `minDistance` to 0 at `maxDistance` metres from the active AudioListener.
  bool distanceAttenuation = false;
  float minDistance = 1;
  float maxDistance = 50;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops the main voice that played the old one.
  void SetClip(AudioClipPtr clip);
  float volume() const { return params_.volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return params_.pitch; }
  void SetPitch(float pitch);  // clamped to 0..3; playback speed, 1 is the clip as made
  bool loop() const { return params_.loop; }
  void SetLoop(bool loop);
  bool mute() const { return params_.mute; }
  void SetMute(bool mute);

  // Restarts the main voice from the beginning of clip().
  void Play();
  // Plays `clip` once over whatever the source already plays; `volumeScale` is clamped to 0..1.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  // Stops every voice of this source, one-shots included.
  void Stop();
  // True while any voice of this source sounds.
  bool isPlaying() const;
  // Seconds into the main voice's clip (0 when it does not play).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void PushParams();
  bool CanPlay(const char* what) const;

  AudioSystem* system_;
  uint32_t id_;
  AudioClipPtr clip_;
  AudioSystem::SourceParams params_;
};

}  // namespace hs
