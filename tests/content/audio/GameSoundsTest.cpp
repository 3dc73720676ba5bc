/*
 * Checks the game's synthesised sounds as signals: their names, lengths, levels, loop seams and
 * pitch, and how the mixer plays them. Most tests read the one shared set behind Sounds(), while
 * the repeatability test builds a second set and compares the two sample by sample. Small helpers
 * take a clip apart into one channel, its peak, its loudness over a stretch and its pitch, and the
 * tests set limits on those numbers. The last tests play clips through a world's AudioSystem and
 * compare the output with the clip's own samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

const GameSounds& Sounds() {
  return GameSounds::Get();
}

// One channel of a clip as a plain signal.
std::vector<float> Channel(const AudioClip& clip, int channel) {
  std::vector<float> out(clip.frames());
  for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Sample(i, channel);
  return out;
}

// The largest distance from zero in either direction; 0 for an empty signal.
float Peak(const std::vector<float>& x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The caller must keep from + count within the signal. Squares are summed in double so that long
// clips lose no precision, and a count of 0 gives 0 instead of a division by zero.
float Rms(const std::vector<float>& x, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
  return static_cast<float>(std::sqrt(sum / double(std::max<size_t>(1, count))));
}

// Both length limits are inclusive.
struct Expected {
  float minSeconds, maxSeconds;
  int channels;
};

// What each clip is meant to be. Music loops are stereo, the effects mono.
const std::map<std::string, Expected>& Intended() {
  static const std::map<std::string, Expected> table{
      {"menuMusic", {8, 16, 2}},          {"gameplayMusic", {8, 16, 2}},
      {"click", {0.02f, 0.12f, 1}},       {"coinsCounting", {1.3f, 1.7f, 1}},
      {"crowdLoop", {4, 10, 1}},          {"cheer", {1.5f, 4, 1}},
      {"hoofbeats", {1, 3, 1}},
      {"bullHit", {0.4f, 1.2f, 1}},       {"crash", {0.8f, 2, 1}},
      {"attack", {0.6f, 1.5f, 1}},        {"giftPick", {0.4f, 1, 1}},
      {"purchase", {0.5f, 1.3f, 1}},      {"firework", {1.5f, 3.5f, 1}},
      {"levelComplete", {1.5f, 3.5f, 2}}, {"maleCry1", {0.35f, 1.2f, 1}},
      {"maleCry2", {0.35f, 1.2f, 1}},     {"maleCry3", {0.35f, 1.2f, 1}},
      {"femaleCry1", {0.35f, 1.2f, 1}},   {"femaleCry2", {0.35f, 1.2f, 1}},
      {"femaleCry3", {0.35f, 1.2f, 1}}};
  return table;
}

TEST(GameSounds, EveryClipIsPresentAndNamedAsIntended) {
  const auto all = Sounds().All();
  // The sizes must agree, so a clip added to the game needs a row in Intended() as well.
  ASSERT_EQ(all.size(), Intended().size());
  for (const AudioClipPtr& clip : all) {
    ASSERT_TRUE(clip);
    EXPECT_TRUE(Intended().count(clip->name())) << clip->name();
  }
  EXPECT_GE(Sounds().maleCries.size(), 2u);
  EXPECT_GE(Sounds().femaleCries.size(), 2u);
}

TEST(GameSounds, EveryClipIsAudibleCleanAndOfItsIntendedLength) {
  for (const AudioClipPtr& clip : Sounds().All()) {
    SCOPED_TRACE(clip->name());
    // at() throws for a name that is not in the table, so an unlisted clip ends this test.
    const Expected& want = Intended().at(clip->name());
    EXPECT_EQ(clip->channels(), want.channels);
    EXPECT_GE(clip->length(), want.minSeconds);
    EXPECT_LE(clip->length(), want.maxSeconds);
    // ASSERT stops at the first bad sample; EXPECT could print a failure for each of many
    // thousands.
    for (float v : clip->samples()) {
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_LE(std::fabs(v), 1.0f);
    }
    // The peak is taken over all channels together, so one side of a stereo clip may be quieter.
    // Loudness and offset are judged per channel, which catches a silent side. The level wanted
    // below is 10^(-1/20), about 0.89.
    float peak = 0;
    for (int c = 0; c < clip->channels(); ++c) {
      const auto x = Channel(*clip, c);
      peak = std::max(peak, Peak(x));
      EXPECT_GT(Rms(x, 0, x.size()), 0.05f) << "channel " << c;
      double sum = 0;
      for (float v : x) sum += v;
      EXPECT_LT(std::fabs(sum / double(x.size())), 0.005) << "DC offset on channel " << c;
    }
    // Normalised to about -1 dBFS.
    EXPECT_NEAR(peak, 0.89f, 0.01f);
  }
}

TEST(GameSounds, LoopsRunOnFromTheirLastFrameIntoTheirFirst) {
  for (const AudioClipPtr& clip :
       {Sounds().menuMusic, Sounds().gameplayMusic, Sounds().crowdLoop, Sounds().hoofbeats}) {
    for (int c = 0; c < clip->channels(); ++c) {
      SCOPED_TRACE(clip->name() + " channel " + std::to_string(c));
      const auto x = Channel(*clip, c);
      const size_t n = x.size();
      const float peak = Peak(x);
      // The jump heard when playback wraps from the last frame to the first. It has to be small,
      // and also close to the step just before it, since a sudden change of slope clicks even
      // where the values meet. For a peak of 0.89 the limits are 0.089 and 0.178.
      const float step = x[0] - x[n - 1];
      const float lastStep = x[n - 1] - x[n - 2];
      EXPECT_LT(std::fabs(step), 0.1f * peak);
      EXPECT_LT(std::fabs(step - lastStep), 0.2f * peak);
      // Nor does the seam stand out from the steps around it.
      float localStep = 0;
      // Takes the largest step among the 2047 at the start and the 2047 at the end. Counting from
      // 1 leaves the seam itself out, or it would be compared with itself. The clip must have at
      // least 2048 frames.
      for (size_t i = 1; i < 2048; ++i) {
        localStep =
            std::max({localStep, std::fabs(x[i] - x[i - 1]), std::fabs(x[n - i] - x[n - i - 1])});
      }
      EXPECT_LE(std::fabs(step), localStep);
    }
  }
}

// The scores and shapes are data too: a line the sequencer cannot read would say so.
TEST(GameSounds, EveryBuildHasTheSameSamplesAndBuildsWithoutComplaint) {
  // The capture has to exist before Build runs, or its warnings would be missed.
  LogCapture log;
  const GameSounds again = GameSounds::Build();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  const auto a = Sounds().All(), b = again.All();
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(a[k]->name());
    // Different clip objects with equal samples: this shows that Build made them anew and did not
    // hand back the shared ones.
    EXPECT_NE(a[k].get(), b[k].get());
    EXPECT_EQ(a[k]->samples(), b[k]->samples());
  }
}

TEST(GameSounds, TheSoundsAreDistinct) {
  const auto all = Sounds().All();
  for (size_t i = 0; i < all.size(); ++i) {
    // Starting at i + 1 visits each pair once and skips a clip against itself: 20 clips make 190
    // pairs.
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(all[i]->samples(), all[j]->samples()) << all[i]->name() << " vs " << all[j]->name();
  }
}

// The fundamental of a voiced stretch by autocorrelation: the shortest lag that correlates
// nearly as well as the best one (so a period of two cycles is not taken for one).
float Fundamental(const std::vector<float>& x, size_t from, size_t window) {
  // Searches periods from 500 Hz down to 70 Hz. At 44100 frames a second, for example, that is
  // lags 88 to 630. Samples are read up to maxLag beyond the window, so the caller must leave that
  // much signal after it.
  const int minLag = AudioClip::kFrequency / 500, maxLag = AudioClip::kFrequency / 70;
  std::vector<float> r(static_cast<size_t>(maxLag + 1), 0.0f);
  float best = 0;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double num = 0, e0 = 0, e1 = 0;
    for (size_t i = from; i < from + window; ++i) {
      num += double(x[i]) * x[i + lag];
      e0 += double(x[i]) * x[i];
      e1 += double(x[i + lag]) * x[i + lag];
    }
    // Dividing by the energy of both stretches makes the result independent of loudness, so a
    // fading cry does not favour short lags. The tiny constant keeps silence from dividing zero by
    // zero.
    r[lag] = static_cast<float>(num / std::sqrt(e0 * e1 + 1e-12));
    best = std::max(best, r[lag]);
  }
  // Lags are tried upwards. With a true period of 200 frames, lag 400 matches about as well, but
  // 200 is met first and returned. The ends are skipped because a peak needs both neighbours
  // computed. If no peak qualifies, the result is 0.
  for (int lag = minLag + 1; lag < maxLag; ++lag) {
    if (r[lag] >= 0.9f * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      return float(AudioClip::kFrequency) / float(lag);
    }
  }
  return 0;
}

// The median fundamental over the loud part of a cry.
float MedianPitch(const AudioClip& clip) {
  const auto x = Channel(clip, 0);
  // kReach is the longest lag plus one. Keeping it free behind each window holds Fundamental
  // inside the signal.
  constexpr size_t kWindow = 1024, kHop = 1024, kReach = AudioClip::kFrequency / 70 + 1;
  std::vector<float> loudness;
  for (size_t at = 0; at + kWindow + kReach < x.size(); at += kHop)
    loudness.push_back(Rms(x, at, kWindow));
  // Needs at least one window, so the clip must be longer than kWindow + kReach.
  const float loudest = *std::max_element(loudness.begin(), loudness.end());
  std::vector<float> pitches;
  for (size_t k = 0; k < loudness.size(); ++k) {
    // Quiet windows, such as the onset and the dying end, have no steady pitch and would pull the
    // median about.
    if (loudness[k] < 0.3f * loudest) continue;
    if (float f = Fundamental(x, k * kHop, kWindow); f > 0) pitches.push_back(f);
  }
  if (pitches.empty()) return 0;
  // Only the middle element has to be in its sorted place. For an even count this is the upper of
  // the two middle ones: of 100, 110, 120 and 130 it is 120.
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  return pitches[pitches.size() / 2];
}

TEST(GameSounds, MenCryLowerThanWomen) {
  // The allowed bands overlap between 180 and 210 Hz, so the extremes are kept for the comparison
  // at the end. A cry without a measurable pitch comes back as 0 and fails its lower limit.
  float highestMale = 0, lowestFemale = 1e9f;
  for (const AudioClipPtr& cry : Sounds().maleCries) {
    const float f = MedianPitch(*cry);
    EXPECT_GT(f, 90.0f) << cry->name();
    EXPECT_LT(f, 210.0f) << cry->name();
    highestMale = std::max(highestMale, f);
  }
  for (const AudioClipPtr& cry : Sounds().femaleCries) {
    const float f = MedianPitch(*cry);
    EXPECT_GT(f, 180.0f) << cry->name();
    EXPECT_LT(f, 420.0f) << cry->name();
    lowestFemale = std::min(lowestFemale, f);
  }
  EXPECT_LT(highestMale, lowestFemale);
}

class GameSoundsInTheMixer : public test::WorldTest {
 protected:
  // Can be initialised here because the base class, which holds the world, is constructed first.
  AudioSystem& mixer = world.GetSystem<AudioSystem>();

  // Plays `clip` from its start and reads back what the mixer makes of its first frames.
  std::vector<float> PlayAndMix(const AudioClipPtr& clip, int frames) {
    auto& source = CreateGameObject("speaker").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.SetClip(clip);
    source.Play();
    // Two floats per frame, left then right, so frame f sits at 2 * f and 2 * f + 1.
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    mixer.MixInto(stereo.data(), frames);
    return stereo;
  }
};

TEST_F(GameSoundsInTheMixer, AMonoEffectPlaysAsMadeOnBothChannels) {
  const AudioClipPtr& clip = Sounds().click;
  const int frames = static_cast<int>(clip->frames());
  // The 16 extra frames show what follows the end of the clip.
  const auto out = PlayAndMix(clip, frames + 16);
  for (int f = 0; f < frames; ++f) {
    ASSERT_FLOAT_EQ(out[2 * f], clip->Sample(f, 0)) << "frame " << f;
    ASSERT_FLOAT_EQ(out[2 * f + 1], clip->Sample(f, 0)) << "frame " << f;
  }
  for (int f = frames; f < frames + 16; ++f)
    EXPECT_EQ(out[2 * f], 0.0f) << "a one-shot play ends with its clip";
}

TEST_F(GameSoundsInTheMixer, MusicKeepsItsStereoImage) {
  const AudioClipPtr& clip = Sounds().menuMusic;
  const auto out = PlayAndMix(clip, 4096);
  // Without this flag a clip with two equal channels would pass the comparisons and say nothing
  // about stereo.
  bool channelsDiffer = false;
  for (int f = 0; f < 4096; ++f) {
    ASSERT_FLOAT_EQ(out[2 * f], clip->Sample(f, 0)) << "frame " << f;
    ASSERT_FLOAT_EQ(out[2 * f + 1], clip->Sample(f, 1)) << "frame " << f;
    channelsDiffer |= out[2 * f] != out[2 * f + 1];
  }
  EXPECT_TRUE(channelsDiffer);
}

}  // namespace
}  // namespace hs
