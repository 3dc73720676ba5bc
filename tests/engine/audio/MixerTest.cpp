/*
 * Tests audio playback by pulling samples straight out of the mixer and comparing them with sums
 * worked out by hand. Until the last test no device is opened, so playheads move by exactly the
 * number of frames a test mixes. Constant clips show by their level which voices are sounding, and
 * ramps show which frame a voice has reached. The last test hands the pulling over to SDL's
 * callback thread and therefore has to wait on real time.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

AudioClipPtr Constant(float value, size_t frames, const char* name = "constant") {
  return AudioClip::FromSamples(name, std::vector<float>(frames, value));
}

class AudioTest : public test::WorldTest {
 protected:
  AudioSystem& mixer = world.GetSystem<AudioSystem>();

  // Without a clip the source can still play one-shots, which carry their own.
  AudioSource& MakeSource(AudioClipPtr clip = nullptr) {
    auto& source = CreateGameObject("speaker").AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }

  // The left channel of the next `frames` frames (mono clips land on both channels alike).
  std::vector<float> Mix(int frames) {
    // The filler of 99 exposes any sample MixInto leaves unwritten or adds to instead of
    // overwriting. Mixing also advances the voices, so a second call hears what follows the first.
    std::vector<float> stereo(2 * static_cast<size_t>(frames), 99.0f);
    mixer.MixInto(stereo.data(), frames);
    std::vector<float> left;
    for (int f = 0; f < frames; ++f) {
      EXPECT_FLOAT_EQ(stereo[2 * f], stereo[2 * f + 1]) << "frame " << f;
      left.push_back(stereo[2 * f]);
    }
    return left;
  }
};

TEST_F(AudioTest, OneShotsSumOverTheMainVoice) {
  auto& source = MakeSource(Constant(0.125f, 1000));
  const auto shot = Constant(0.25f, 1000, "shot");
  source.Play();
  source.PlayOneShot(shot);
  source.PlayOneShot(shot);
  source.PlayOneShot(shot, 0.5f);
  // The sum is 0.75, below full scale, so clipping cannot hide a missing or doubled voice. The
  // count of 4 is the main voice plus three shots.
  for (float v : Mix(64)) EXPECT_FLOAT_EQ(v, 0.125f + 0.25f + 0.25f + 0.125f);
  EXPECT_EQ(mixer.voiceCount(), 4);
}

TEST_F(AudioTest, PlayRestartsOnlyTheMainVoice) {
  const std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  auto& source = MakeSource(AudioClip::FromSamples("ramp", ramp));
  source.Play();
  source.PlayOneShot(Constant(0.01f, 100));
  Mix(3);
  // Three frames in, the main voice would go on with 0.4. Restarting gives 0.1 again, and the
  // voice count of 2 shows that the old main voice was replaced, not layered.
  source.Play();
  const auto out = Mix(2);
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.01f);
  EXPECT_FLOAT_EQ(out[1], 0.2f + 0.01f);
  EXPECT_EQ(mixer.voiceCount(), 2);
}

TEST_F(AudioTest, StopCutsTheMainVoiceAndEveryOneShot) {
  auto& source = MakeSource(Constant(0.2f, 1000));
  auto& other = MakeSource(Constant(0.05f, 1000));
  source.Play();
  source.PlayOneShot(Constant(0.1f, 1000));
  source.PlayOneShot(Constant(0.1f, 1000));
  other.Play();
  Mix(10);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(other.isPlaying());
  // The 0.05 that remains is the other source alone.
  for (float v : Mix(10)) EXPECT_FLOAT_EQ(v, 0.05f);
}

TEST_F(AudioTest, VolumeAndScalesAreClamped) {
  // NAN is listed because it compares false with everything, so a simple range test can let it
  // through; it must end up as 0.
  struct Case {
    float set, expected;
  } cases[] = {{1.5f, 1}, {-0.5f, 0}, {0.25f, 0.25f}, {NAN, 0}};
  auto& source = MakeSource(Constant(0.5f, 100000));
  source.Play();
  for (const Case& c : cases) {
    source.SetVolume(c.set);
    EXPECT_FLOAT_EQ(source.volume(), c.expected) << c.set;
    EXPECT_FLOAT_EQ(Mix(4)[3], 0.5f * c.expected) << c.set;
  }
  // The NAN case left the volume at 0, so it is put back before the one-shot.
  source.SetVolume(1);
  source.Stop();
  // A scale of 4 is held to 1, giving 0.5. Unclamped it would reach 2.0 and come out clipped at 1.
  source.PlayOneShot(Constant(0.5f, 100), 4.0f);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f);
}

TEST_F(AudioTest, ListenerVolumeScalesAndMuteSilencesTheOutput) {
  auto& source = MakeSource(Constant(0.8f, 100000));
  source.SetVolume(0.5f);
  source.Play();
  // Listener volume and mute are set through static calls, not on an object. The test ends with
  // volume 1 and mute off.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.8f * 0.5f * 0.5f);
  // Held to 1, so what remains is the clip times the source volume: 0.8 * 0.5 = 0.4.
  AudioListener::SetVolume(7);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.4f);
  AudioListener::SetMute(true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  EXPECT_TRUE(source.isPlaying()) << "muting silences without stopping";
  AudioListener::SetMute(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.4f);
}

TEST_F(AudioTest, TheSumIsClippedToFullScale) {
  auto& source = MakeSource();
  // Five shots of -0.3 add up to -1.5, which must stop at -1.
  for (int i = 0; i < 5; ++i) source.PlayOneShot(Constant(-0.3f, 100));
  EXPECT_FLOAT_EQ(Mix(1)[0], -1.0f);
}

TEST_F(AudioTest, LoopWrapsAndTimeFollowsThePlayhead) {
  auto& source = MakeSource(AudioClip::FromSamples("ramp", {0.1f, 0.2f, 0.3f, 0.4f}));
  source.SetLoop(true);
  source.Play();
  const auto out = Mix(10);
  const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_TRUE(source.isPlaying());
  // Ten frames over a clip of four wrap twice and leave the playhead on frame 2; time() is that
  // position within the clip, not the total time played.
  EXPECT_FLOAT_EQ(source.time(), 2.0f / AudioClip::kFrequency);
}

TEST_F(AudioTest, AFinishedVoiceStopsAndIsPlayingTurnsFalse) {
  auto& source = MakeSource(AudioClip::FromSamples("ramp", {0.1f, 0.2f, 0.3f, 0.4f}));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // Asks for two frames more than the clip has: the last sample is still heard, the rest is
  // silence, and the voice is gone by the end of the same mix.
  const auto out = Mix(6);
  EXPECT_FLOAT_EQ(out[3], 0.4f);
  EXPECT_FLOAT_EQ(out[4], 0);
  EXPECT_FLOAT_EQ(out[5], 0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioTest, PitchChangesThePlaybackSpeed) {
  auto& source = MakeSource(AudioClip::FromSamples("ramp", {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
  // At half speed the playhead moves half a frame per output frame, and positions in between are
  // interpolated: 0.5 lies midway between 0.0 and 0.2 and gives 0.1.
  source.SetPitch(0.5f);
  source.Play();
  const auto out = Mix(4);
  const std::vector<float> expected{0.0f, 0.1f, 0.2f, 0.3f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
  source.SetPitch(2);
  // Four half steps brought the playhead to frame 2, so the new pitch applies to the running
  // voice, which goes on at 0.4 without restarting.
  EXPECT_NEAR(Mix(1)[0], 0.4f, 1e-6f);
}

TEST_F(AudioTest, StereoClipsKeepTheirChannels) {
  auto& source = MakeSource(AudioClip::FromSamples("wide", {0.5f, -0.25f, 0.5f, -0.25f}, 2));
  source.Play();
  // Mixed directly because Mix() insists that both channels are equal.
  float out[4];
  mixer.MixInto(out, 2);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], -0.25f);
}

TEST_F(AudioTest, DestroyingTheObjectSilencesItsSource) {
  auto& source = MakeSource(Constant(0.3f, 100000));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Constant(0.2f, 100000));
  Destroy(source.gameObject());
  // Until the step ends the frame, the main voice and the shot still sound: 0.3 + 0.2.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f) << "destruction waits for the end of the frame";
  world.Step(world.frameTime);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioTest, DeactivatingSilencesAndPlayOnAwakeRestarts) {
  auto& source = MakeSource(AudioClip::FromSamples("ramp", {0.1f, 0.2f, 0.3f, 0.4f}));
  source.SetLoop(true);
  source.Play();
  Mix(2);
  source.gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
  LogCapture log;
  // Playing on an inactive object is refused with a warning. The log capture has to exist before
  // this call to catch it.
  source.Play();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled AudioSource"));
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  // Two frames were played before the deactivation, so resuming would give 0.3. Getting 0.1 means
  // playback began again, by playOnAwake, which is on by default.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.1f);
}

TEST_F(AudioTest, PlayOnAwakeStartsASourceWhenItsObjectActivates) {
  auto& go = CreateGameObject("ambience");
  // Deactivated before the sources are added, so clip and playOnAwake are in place by the time the
  // object wakes.
  go.SetActive(false);
  auto& source = go.AddComponent<AudioSource>();
  source.SetClip(Constant(0.2f, 100));
  auto& quiet = go.AddComponent<AudioSource>();
  quiet.SetClip(Constant(0.5f, 100));
  quiet.playOnAwake = false;
  go.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f);
}

TEST_F(AudioTest, ANewClipStopsTheOldMainVoiceButNotOneShots) {
  auto& source = MakeSource(Constant(0.3f, 1000));
  source.Play();
  source.PlayOneShot(Constant(0.1f, 1000));
  source.SetClip(Constant(0.6f, 1000));
  // Hearing 0.1 shows that the old main voice is cut, the new clip waits for Play(), and the shot
  // goes on.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.1f);
}

TEST_F(AudioTest, DistanceAttenuationFollowsTheListenerWhenAsked) {
  auto& ears = CreateGameObject("ears").AddComponent<AudioListener>();
  auto& near = MakeSource(Constant(0.4f, 100000));
  auto& far = MakeSource(Constant(0.4f, 100000));
  far.distanceAttenuation = true;
  far.minDistance = 2;
  far.maxDistance = 12;
  near.transform().SetPosition({0, 0, 30});
  far.transform().SetPosition({0, 0, 7});
  near.Play();
  world.Step(world.frameTime);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.4f) << "2D sources ignore distance";
  near.Stop();
  far.Play();
  world.Step(world.frameTime);
  // The listener is at the origin, 7 units away, and the gain falls linearly from minDistance to
  // maxDistance: (12 - 7) / (12 - 2) = 0.5, so 0.4 becomes 0.2.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f);
  ears.transform().SetPosition({0, 0, 20});
  world.Step(world.frameTime);
  // Now 13 units apart, past maxDistance.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0);
}

TEST(AudioClipTest, BadInputIsRefusedOrRepaired) {
  LogCapture log;
  EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<float>(12, 0), 6), nullptr);
  const auto odd = AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2);
  ASSERT_NE(odd, nullptr);
  // Three samples in two channels make one whole frame; the leftover sample is dropped.
  EXPECT_EQ(odd->frames(), 1u);
  const auto broken = AudioClip::FromSamples("nan", {NAN, INFINITY, 0.5f});
  ASSERT_NE(broken, nullptr);
  EXPECT_FLOAT_EQ(broken->Sample(0, 0), 0);
  // Asks a mono clip for its second channel, which must work as well.
  EXPECT_FLOAT_EQ(broken->Sample(1, 1), 0);
  EXPECT_FLOAT_EQ(broken->Sample(2, 0), 0.5f);
  // Three bad clips give three warnings, although the last one holds two bad samples.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

// The real SDL device with whatever driver SDL_AUDIODRIVER names (dummy under ctest): its
// callback thread must consume the clip.
TEST_F(AudioTest, TheOpenDeviceDrainsVoices) {
  // Sets the dummy driver only if the environment names none, so a driver chosen outside still
  // wins.
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(mixer.OpenDevice());
  EXPECT_TRUE(mixer.deviceOpen());
  // A twentieth of a second of sound.
  auto& source = MakeSource(Constant(0.1f, AudioClip::kFrequency / 20));
  source.Play();
  // The deadline turns a callback that never runs into a failed test instead of a hang.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source.isPlaying() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(source.isPlaying());
  mixer.CloseDevice();
  EXPECT_FALSE(mixer.deviceOpen());
}

}  // namespace
}  // namespace hs
