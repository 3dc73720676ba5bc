#pragma once
// A tiny sequencer: notes written as text, instruments that render one note each, and a
// renderer that mixes them into interleaved stereo with a small room around it.
#include <array>
#include <string_view>
#include <vector>

#include "content/audio/internal/Dsp.h"

namespace hs::synth {

// One note as an instrument is asked to play it.
struct Sounding {
  float hz;
  float seconds;   // held length; instruments may ring on after it
  float velocity;  // 0..1
};
using Instrument = Buffer (*)(const Sounding& note, Rng& rng);

Buffer Trumpet(const Sounding& note, Rng& rng);
Buffer Horn(const Sounding& note, Rng& rng);  // darker brass for the off-beat chords
Buffer Tuba(const Sounding& note, Rng& rng);
Buffer Snare(const Sounding& note, Rng& rng);
Buffer Kick(const Sounding& note, Rng& rng);
Buffer Cymbal(const Sounding& note, Rng& rng);
Buffer Castanet(const Sounding& note, Rng& rng);

struct Note {
  double beat;   // start, in quarter-note beats from the top of the score
  double beats;  // length
  float midi;
  float velocity;
};

// Notes one after another: "F#5:3 E5:1 -:2 x:2! | ..." — a pitch, "-" for a rest or "x" for
// an unpitched hit, then the length in sixteenths; "!" accents, "." plays softly, "|" is a
// bar line for the reader.
std::vector<Note> Line(std::string_view text, double startBeat = 0);
// The second trumpet under `melody`: the chord tone a third or fourth below where there is one
// (`chords` has one chord per 2/4 bar, "Am G F E7"), else a diatonic third lower in `scale`
// (pitch classes in scale order).
std::vector<Note> SecondVoice(const std::vector<Note>& melody, std::string_view chords,
                              const std::array<int, 7>& scale);
// The march accompaniment of 2/4 bars, one chord a bar ("Am G F E7"): bass on the beats,
// chords on the off-beats.
void OomPah(std::string_view chords, std::vector<Note>& bass, std::vector<Note>& stabs);
// `notes` again every `period` beats, `times` times in all.
std::vector<Note> Repeat(const std::vector<Note>& notes, double period, int times);

struct Track {
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1;
  float pan = 0;              // -1 left .. 1 right
  float articulation = 0.9f;  // held fraction of each written length
};

struct Score {
  float bpm;
  double beats;
  std::vector<Track> tracks;
  float reverb = 0.2f;  // wet level
};

// Interleaved stereo exactly `beats` long; what rings past the end (note tails and the room)
// comes back in at the start, so the loop has no seam.
Buffer RenderLoop(const Score& score, uint32_t seed);
// Interleaved stereo, `tail` seconds longer than the score, faded out at its end.
Buffer RenderOnce(const Score& score, uint32_t seed, float tail);

// Per channel: mean removed, then the pair scaled to kPeak together.
void FinishStereo(Buffer& stereo);

}  // namespace hs::synth
