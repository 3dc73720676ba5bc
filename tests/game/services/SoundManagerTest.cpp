/*
 * Checks the sound manager's stored volumes, crowd swell, one-shot sounds, background music and
 * single-instance rule. Each test builds a manager with three audio sources, and the assertions
 * read those sources directly. Crowd tests count frames, which works because a frame is fixed at
 * 0.02 s, 50 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

AudioClipPtr Tone(float seconds) {
  // 44100 samples make one second. The peak of 0.25 lets two tones overlap at no more than 0.5.
  std::vector<float> s(static_cast<size_t>(44100 * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
  return AudioClip::FromSamples("tone", std::move(s));
}

class SoundManagerTest : public test::WorldTest {
 protected:
  SoundManagerTest() {
    // A fresh store in memory for each test, so volumes set by one don't reach the next.
    SettingsStore::SetGlobal(SettingsStore::InMemory());
    world.frameTime = 0.02f;  // one physics step per frame
  }
  SoundManager& Make() {
    GameObject& o = CreateGameObject("sound");
    world.BeginConstruction();  // sources are wired before Awake, as a scene would
    auto& m = o.AddComponent<SoundManager>();
    m.bgAudioSource = o.AddComponent<AudioSource>();
    m.soundsAudioSource = o.AddComponent<AudioSource>();
    m.crowdAudioSource = o.AddComponent<AudioSource>();
    world.EndConstruction();
    return m;
  }
};

TEST_F(SoundManagerTest, StoredVolumesApplyAtCreation) {
  SoundManager& plain = Make();
  EXPECT_EQ(plain.bgAudioSource->volume(), 1.0f);
  EXPECT_EQ(plain.soundsAudioSource->volume(), 1.0f);
  // The first manager is still alive, so without this the next one would count as a second copy.
  SoundManager::instance.Reset();
  SettingsStore::Global().SetFloat("MusicVolume", 0.3f);
  SettingsStore::Global().SetFloat("SoundVolume", 0.6f);
  SoundManager& tuned = Make();
  EXPECT_FLOAT_EQ(tuned.bgAudioSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(tuned.soundsAudioSource->volume(), 0.6f);
}

TEST_F(SoundManagerTest, CrowdCheerSwellsHoldsAndFades) {
  SoundManager& m = Make();
  m.CrowdCheer();
  EXPECT_NEAR(m.crowdAudioSource->volume(), 0.218f, 1e-4f) << "starts at 0.2, first step at once";
  // The volume grows by 0.018 a step: 0.2 + 50 x 0.018 = 1.1, which is cut to 1.
  world.RunFrames(50);
  EXPECT_EQ(m.crowdAudioSource->volume(), 1.0f) << "1.1 is held at full";
  world.RunSeconds(1.9f);  // the two-second hold
  EXPECT_EQ(m.crowdAudioSource->volume(), 1.0f);
  world.RunFrames(120);
  EXPECT_NEAR(m.crowdAudioSource->volume(), 0.1f, 1e-3f);
}

TEST_F(SoundManagerTest, ASecondCheerRestartsFromTheBottom) {
  SoundManager& m = Make();
  m.CrowdCheer();
  world.RunFrames(60);  // into the hold
  m.CrowdCheer();
  EXPECT_NEAR(m.crowdAudioSource->volume(), 0.218f, 1e-4f);
  // 50 frames of swell, 100 of hold and 120 for the fade. The count starts anew at the second
  // cheer.
  world.RunFrames(50 + 100 + 120);
  EXPECT_NEAR(m.crowdAudioSource->volume(), 0.1f, 1e-3f) << "only one fade ran";
}

TEST_F(SoundManagerTest, OneShotsMixAndStopCutsThemAll) {
  SoundManager& m = Make();
  AudioClipPtr tone = Tone(1.0f);
  m.PlayOneShotClip(tone);
  m.PlayOneShotClip(tone);
  EXPECT_TRUE(m.soundsAudioSource->isPlaying());
  m.StopOneShotClip();
  EXPECT_FALSE(m.soundsAudioSource->isPlaying());
  m.ChangeBGMusic(tone);
  EXPECT_TRUE(m.bgAudioSource->isPlaying());
  EXPECT_EQ(m.bgAudioSource->clip(), tone);
}

TEST_F(SoundManagerTest, ASecondCopyRemovesItselfAndTheFirstPlaysOn) {
  SoundManager& first = Make();
  first.ChangeBGMusic(Tone(2.0f));
  SoundManager& second = Make();
  world.RunFrames(1);
  EXPECT_EQ(SoundManager::instance.Get(), &first);
  EXPECT_TRUE(first.bgAudioSource->isPlaying());
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  (void)second;
}

TEST_F(SoundManagerTest, MusicAskedForBeforeItsClipExistsStartsWhenTheClipsArrive) {
  SoundManager& m = Make();
  LogCapture log;
  // The clip is still empty here, but the request must be remembered so that ClipsArrived can
  // start the right track.
  m.ChangeBGMusic(m.menuBgClip);  // the catalogue is still being made
  m.PlayOneShotClip(m.buttonClickClip);
  EXPECT_FALSE(m.bgAudioSource->isPlaying());
  EXPECT_TRUE(log.Lines().empty()) << "a sound that is not ready is skipped silently";

  m.menuBgClip = Tone(2.0f);
  // A second track is supplied as well, so that starting the wrong one would be noticed.
  m.gameplayBgClip = Tone(3.0f);
  m.ClipsArrived();
  EXPECT_TRUE(m.bgAudioSource->isPlaying());
  EXPECT_EQ(m.bgAudioSource->clip(), m.menuBgClip) << "the track asked for, not another";

  // The same empty argument was silent before ClipsArrived; that call is what turns it into a
  // warning.
  m.PlayOneShotClip(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "once the clips are in, an empty one is a mistake";
}

}  // namespace
}  // namespace hs
