// The paso-doble flavoured music: two trumpets in thirds over an oom-pah band, march drums and
// castanets. Both loops are 16 bars of 2/4.
#include "content/audio/internal/Music.h"

#include <utility>

#include "content/audio/internal/Sounds.h"

namespace hs::synth {
namespace {

// Pitch classes run upwards from the tonic because SecondVoice finds the third below by stepping
// along the array, so the order matters as much as the contents.
constexpr std::array<int, 7> kDMajor{2, 4, 6, 7, 9, 11, 1};
constexpr std::array<int, 7> kAHarmonicMinor{9, 11, 0, 2, 4, 5, 8};

// The melody, chords and cymbals are written out for all 16 bars, while snareBar and castanetBar
// hold a single bar of 8 sixteenths that MarchScore repeats. A bar of any other length would
// overlap its own repeats or leave gaps.
struct Band {
  std::string_view melody;
  std::string_view chords;
  std::array<int, 7> scale;
  std::string_view snareBar, snareFill, castanetBar;
  // Bars with a cymbal clash.
  std::string_view cymbals;
};

Score MarchScore(const Band& band, float bpm) {
  constexpr int kBars = 16;
  Score score{bpm, 2.0 * kBars, {}, 0.22f};
  const std::vector<Note> lead = Line(band.melody);
  score.tracks.push_back({Trumpet, lead, 0.42f, -0.25f, 0.92f});
  score.tracks.push_back({Trumpet, SecondVoice(lead, band.chords, band.scale), 0.3f, 0.3f, 0.92f});
  std::vector<Note> bass, stabs;
  OomPah(band.chords, bass, stabs);
  score.tracks.push_back({Tuba, std::move(bass), 0.5f, 0.0f, 0.8f});
  score.tracks.push_back({Horn, std::move(stabs), 0.13f, 0.4f, 0.7f});
  score.tracks.push_back({Kick, Repeat(Line("x:4! x:4"), 2, kBars), 0.55f, 0.0f, 1.0f});
  // The pattern covers the first 15 bars and the fill starts at beat 2 * 15 = 30, so the two never
  // sound together. Appending is enough, since each note carries its own start beat.
  std::vector<Note> snare = Repeat(Line(band.snareBar), 2, kBars - 1);
  for (const Note& n : Line(band.snareFill, 2.0 * (kBars - 1))) snare.push_back(n);
  score.tracks.push_back({Snare, std::move(snare), 0.3f, -0.15f, 1.0f});
  score.tracks.push_back({Cymbal, Line(band.cymbals), 0.22f, 0.2f, 1.0f});
  score.tracks.push_back({Castanet, Repeat(Line(band.castanetBar), 2, kBars), 0.2f, 0.55f, 1.0f});
  return score;
}

// Rendered as a loop and finished.
Buffer March(const Band& band, float bpm, uint32_t seed) {
  // Finishing has to follow rendering: the mean and the peak are only known once every track and
  // the room are summed.
  Buffer music = RenderLoop(MarchScore(band, bpm), seed);
  FinishStereo(music);
  return music;
}

// A bright paso doble trio in D major: an easy swagger for the menus.
const Band kMenuBand{
    "F#5:3 E5:1 D5:2 A4:2 | D5:4 F#5:4 | E5:3 D5:1 C#5:2 E5:2 | A5:6 -:2 |"
    "G5:3 F#5:1 E5:2 C#5:2 | A4:2 C#5:2 E5:2 G5:2 | F#5:3 E5:1 D5:2 F#5:2 | A5:6 -:2 |"
    "A5:3 G5:1 F#5:2 D5:2 | C5:2 D5:2 F#5:2 A5:2 | B5:3 A5:1 G5:2 D5:2 | B4:2 D5:2 G5:2 B5:2 |"
    "A5:3 F#5:1 D5:2 F#5:2 | E5:3 G5:1 C#5:2 E5:2 | D5:4 A4:2 D5:2 | C#5:2 E5:2 A5:2 G5:2",
    "D D A7 A7 A7 A7 D D D D7 G G D A7 D A7",
    kDMajor,
    "-:2 x:2 -:2 x:1. x:1",
    "x:1. x:1. x:1 x:1. x:1 x:1 x:1! x:1!",
    "x:2 x:1. x:1. x:2! -:2",
    "x:8! -:24 x:8 -:24 x:8! -:24 x:8 -:24"};

// Faster, in A minor over the Andalusian descent: the arena.
const Band kGameplayBand{
    "A4:1 C5:1 E5:2 E5:2 D5:1 C5:1 | E5:3 F5:1 E5:4 |"
    "D5:1 B4:1 D5:2 D5:2 C5:1 B4:1 | D5:3 E5:1 D5:4 |"
    "C5:1 A4:1 C5:2 C5:2 B4:1 A4:1 | C5:3 D5:1 C5:2 A4:2 |"
    "B4:2 G#4:2 E4:2 G#4:1 B4:1 | E5:6 -:2 |"
    "A5:3 G5:1 F5:2 E5:2 | F5:1 E5:1 D5:1 C5:1 E5:4 |"
    "G5:3 F5:1 E5:2 D5:2 | E5:1 D5:1 C5:1 B4:1 D5:4 |"
    "F5:3 E5:1 D5:2 C5:2 | B4:3 C5:1 D5:1 C5:1 B4:1 G#4:1 |"
    "A4:4 E5:2 C5:2 | B4:2 G#4:2 E4:1 G#4:1 B4:1 E5:1",
    "Am Am G G F F E E Am Am G G F E Am E",
    kAHarmonicMinor,
    "-:2 x:2! -:1. x:1. x:2!",
    "x:1 x:1. x:1 x:1. x:1! x:1 x:1! x:1!",
    "x:1 x:1. x:1 x:1. x:1! x:1. x:1 x:1.",
    "x:8! -:8 x:8. -:8 x:8 -:8 x:8. -:8 x:8! -:8 x:8. -:8 x:8 -:8 x:8. -:8"};

}  // namespace

Buffer MenuMusic() {
  // At 126 bpm a beat is 60 * 44100 / 126 = 21000 frames, so the 32 beats make exactly 672000 and
  // each sixteenth starts on a whole frame.
  return March(kMenuBand, 126.0f, 0x6D656E75u);
}
Buffer GameplayMusic() {
  // 147 bpm also divides evenly: 18000 frames a beat, 576000 for the loop.
  return March(kGameplayBand, 147.0f, 0x706C6179u);
}

Buffer LevelCompleteFanfare() {
  // 5.5 beats are 22 sixteenths, the sum of the melody, tuba, kick and cymbal lines; at 132 bpm
  // that is 2.5 seconds. Change the lengths together.
  Score score{132.0f, 5.5, {}, 0.25f};
  const std::vector<Note> lead = Line("C5:1! C5:1 C5:1 G5:5! E5:2 G5:2 C6:10!");
  score.tracks.push_back({Trumpet, lead, 0.45f, -0.2f, 0.9f});
  score.tracks.push_back(
      {Trumpet, SecondVoice(lead, "C C C", {0, 2, 4, 5, 7, 9, 11}), 0.32f, 0.25f, 0.9f});
  // Line can only place notes one after another, so the closing chord is stacked from three lines,
  // each resting 12 sixteenths to enter on beat 3 with the melody's C6.
  std::vector<Note> chord = Line("-:12 E4:10");
  for (std::string_view line : {"-:12 G4:10", "-:12 C5:10"}) {
    for (const Note& n : Line(line)) chord.push_back(n);
  }
  score.tracks.push_back({Horn, std::move(chord), 0.16f, 0.4f, 0.95f});
  score.tracks.push_back({Tuba, Line("-:3 C3:5! G2:4 C3:10!"), 0.45f, 0.0f, 0.9f});
  score.tracks.push_back(
      {Snare, Line("x:1. x:1. x:1! x:1 x:1. x:1. x:1 x:1 x:1. x:1 x:1! x:1!"), 0.3f, -0.1f, 1.0f});
  score.tracks.push_back({Kick, Line("-:3 x:9! x:10!"), 0.5f, 0.0f, 1.0f});
  score.tracks.push_back({Cymbal, Line("-:3 x:9 x:10!"), 0.3f, 0.2f, 1.0f});
  // Not a loop: the 0.7 seconds of tail give the last chord and the room space to ring, making 3.2
  // seconds in all.
  Buffer fanfare = RenderOnce(score, 0x66616E66u, 0.7f);
  FinishStereo(fanfare);
  return fanfare;
}

}  // namespace hs::synth
