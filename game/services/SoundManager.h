#pragma once
// The game's one sound player: a music, an effects and a crowd source, and the clip catalogue
// that everyone else names when asking for a sound.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hs {

class AudioSource;

class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> instance;

  Ref<AudioSource> bgAudioSource;
  Ref<AudioSource> soundsAudioSource;
  Ref<AudioSource> crowdAudioSource;
  std::vector<AudioClipPtr> civilianDeadMale;
  std::vector<AudioClipPtr> civilianDeadFemale;
  AudioClipPtr gameplayBgClip;
  AudioClipPtr menuBgClip;
  AudioClipPtr buttonClickClip;
  AudioClipPtr levelCompleteClip;
  AudioClipPtr coinsCounting;
  AudioClipPtr bullHitClip;
  AudioClipPtr purchaseClip;
  AudioClipPtr fireworkClip;
  AudioClipPtr crashClip;
  AudioClipPtr crowdCheerClip;
  AudioClipPtr bullAttackClip;
  AudioClipPtr giftPickClip;
  RoutineHandle crowdCheerRoutine;

  void Awake() override;

  void PlayOneShotClip(const AudioClipPtr& clip);
  void StopOneShotClip();
  void SetMusicFx(float volume);
  void SetSoundFx(float volume);
  void ChangeBGMusic(const AudioClipPtr& clip);
  // The clip fields were filled after the scenes started (the catalogue is read or built in
  // the background): the music asked for meanwhile starts now. Until then an empty clip is
  // a sound not ready yet and is skipped without a word.
  void ClipsArrived();
  void CrowdCheer();
  // A uniformly chosen cry from the list for the person's gender (0 male, 1 female).
  void PlayDeathCry(int gender);

 private:
  Routine ControlCrowdCheer();
  void AddCrowdVolume(float delta);

  bool clipsArrived_ = false;
  // Which of the two music fields ChangeBGMusic was last given, so that music asked for before
  // its clip existed can start when it arrives.
  AudioClipPtr SoundManager::*wantedMusic_ = nullptr;
};

}  // namespace hs
