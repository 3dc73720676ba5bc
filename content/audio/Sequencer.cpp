/*
 * Turns short note and chord strings into lists of timed notes and mixes a score of them into
 * interleaved stereo samples. Text is split into words, parsed into pitches or chords, and placed
 * on a beat timeline that the accompaniment, second voice and repeat helpers share. Rendering
 * plays each note through its track's instrument, adds it at its frame, and then runs the whole
 * mix through a small reverb. Bad words are logged or replaced rather than stopping the parse, and
 * peak scaling is a separate last step for the caller.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "content/audio/internal/Music.h"
#include "engine/core/Log.h"

namespace hs::synth {
namespace {

// Indexed by letter minus 'A', so the octave's own start, C = 0, sits in the third place.
constexpr int kSemitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// "C#5" -> 73, "Bb3" -> 58; none for anything else.
std::optional<float> ParsePitch(std::string_view name) {
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitoneOf[name[0] - 'A'];
  size_t at = 1;
  // The accidental is not wrapped to 0..11, so it can cross the octave as written: "Cb4" gives -1
  // + 60 = 59, one below C4.
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  // Exactly one octave digit must remain. The size test comes first, so "C#" is refused before the
  // digit is read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  return static_cast<float>(12 * (name[at] - '0' + 1) + semitone);
}

struct Chord {
  int root;  // pitch class
  bool minor;
  bool seventh;
};

// Accepts letter, accidental, 'm' and '7' in that order only; anything left over refuses the whole
// name.
std::optional<Chord> ParseChord(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  Chord chord{kSemitoneOf[name[0] - 'A'], false, false};
  size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
    // A flat adds 11 instead of taking 1 away, so the sum stays positive for the modulo below:
    // "Ab" is 9 + 11 = 20, then 8.
    chord.root += name[at++] == '#' ? 1 : 11;
  }
  if (at < name.size() && name[at] == 'm') chord.minor = true, ++at;
  if (at < name.size() && name[at] == '7') chord.seventh = true, ++at;
  if (at != name.size()) return std::nullopt;
  chord.root %= 12;
  return chord;
}

// Pitch classes in the order root, third, fifth, seventh. OomPah relies on the root being first
// when it drops it.
std::vector<int> ChordTones(const Chord& c) {
  std::vector<int> tones{c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
  if (c.seventh) tones.push_back((c.root + 10) % 12);
  return tones;
}

template <class F>
void ForEachWord(std::string_view text, F&& f) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \n\t|", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.size(), text.find_first_of(" \n\t|", start));
    f(text.substr(start, end - start));
    at = end;
  }
}

// `pitchClass` placed in [low, low + 12).
float Place(int pitchClass, int low) {
  // C++ remainders keep the sign, hence the second + 12 and % 12. Place(9, 40): -31 % 12 is -7,
  // which becomes 5, giving 45.
  return static_cast<float>(low + ((pitchClass - low) % 12 + 12) % 12);
}

// Equal-power panning: the squares of the two gains sum to 1, and the centre gives about 0.707 on
// each side.
void Pan(float pan, float& left, float& right) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * (kPi / 4);
  left = std::cos(angle);
  right = std::sin(angle);
}

// Schroeder's room: parallel damped combs into series all-passes, the right channel's delays
// a little longer so the room is wide.
class Room {
 public:
  static constexpr float kFeedback = 0.8f;
  explicit Room(int spread) {
    static constexpr int kCombs[4] = {1557, 1617, 1491, 1422};
    static constexpr int kPasses[2] = {556, 441};
    for (int k = 0; k < 4; ++k)
      combs_[k].line.assign(static_cast<size_t>(kCombs[k] + spread), 0.0f);
    for (int k = 0; k < 2; ++k)
      passes_[k].line.assign(static_cast<size_t>(kPasses[k] + spread), 0.0f);
  }

  float Process(float x) {
    float sum = 0;
    for (Comb& c : combs_) {
      // Reading the old sample before writing the new one makes the delay a full line, so the
      // first wet sound comes after at least 1422 frames, about 32 ms.
      const float y = c.line[c.at];
      // The low-pass inside the loop has unity gain at DC, so feedback stays at 0.8 or less and
      // highs die sooner. The longest line, 1640 frames, goes round about 54 times in two seconds:
      // 0.8^54 is roughly -104 dB.
      c.damp = y * 0.6f + c.damp * 0.4f;
      c.line[c.at] = x + c.damp * kFeedback;
      if (++c.at == c.line.size()) c.at = 0;
      sum += y;
    }
    for (Delay& p : passes_) {
      const float delayed = p.line[p.at];
      p.line[p.at] = sum + delayed * 0.5f;
      if (++p.at == p.line.size()) p.at = 0;
      sum = delayed - sum * 0.5f;
    }
    return sum * 0.25f;
  }

 private:
  struct Delay {
    Buffer line;
    size_t at = 0;
  };
  struct Comb : Delay {
    float damp = 0;
  };
  Comb combs_[4];
  Delay passes_[2];
};

// Adds the room to `stereo`. For a loop the room first hears the loop's last seconds, so it
// already rings with the end when the start comes round again; by two seconds its memory of
// anything earlier has fallen below -100 dB.
void AddRoom(Buffer& stereo, float wet, bool loop) {
  if (wet <= 0) return;
  Room rooms[2] = {Room(0), Room(23)};
  const size_t frames = stereo.size() / 2;
  Buffer dryIn(stereo.size());
  // The mono input is taken before any wet signal is added, so the left room's output cannot leak
  // into the right room's input.
  for (size_t i = 0; i < frames; ++i) {
    const float mono = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    dryIn[2 * i] = dryIn[2 * i + 1] = mono;
  }
  if (loop) {
    // Output is discarded here; only the delay lines fill. A loop shorter than two seconds is
    // heard once in full.
    for (size_t i = frames - std::min(frames, Frames(2.0f)); i < frames; ++i) {
      for (int c = 0; c < 2; ++c) rooms[c].Process(dryIn[2 * i + static_cast<size_t>(c)]);
    }
  }
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const size_t k = 2 * i + static_cast<size_t>(c);
      stereo[k] += wet * rooms[c].Process(dryIn[k]);
    }
  }
}

Buffer Render(const Score& score, uint32_t seed, size_t frames, bool wrap) {
  Buffer stereo(frames * 2, 0.0f);
  const double framesPerBeat = 60.0 * kRate / score.bpm;
  // One generator serves every voice in turn, so adding, removing or reordering notes or tracks
  // changes the random values of those rendered later.
  Rng rng(seed);
  for (const Track& track : score.tracks) {
    float left, right;
    Pan(track.pan, left, right);
    for (const Note& n : track.notes) {
      const float seconds = static_cast<float>(n.beats * track.articulation * 60.0 / score.bpm);
      Buffer voice = track.instrument({MidiToHz(n.midi), seconds, n.velocity}, rng);
      FadeEdges(voice, 0, 0.008f);
      const size_t at = static_cast<size_t>(std::llround(n.beat * framesPerBeat));
      // A beat that rounds below frame 0 becomes a huge size_t and is dropped here too.
      if (at >= frames) {
        Log::Warning("music: a note at beat {} lies past the end of a {}-beat score", n.beat,
                     score.beats);
        continue;
      }
      // The same products as gain * pan * sample, grouped the same way, so every sum is too.
      const float toLeft = track.gain * left, toRight = track.gain * right;
      size_t frame = at;
      for (size_t i = 0; i < voice.size(); ++i, ++frame) {
        // A voice longer than the loop can wrap several times, adding to itself on each pass.
        if (frame == frames) {
          if (!wrap) break;
          frame = 0;
        }
        stereo[2 * frame] += toLeft * voice[i];
        stereo[2 * frame + 1] += toRight * voice[i];
      }
    }
  }
  AddRoom(stereo, score.reverb, wrap);
  return stereo;
}

size_t ScoreFrames(const Score& score) {
  return static_cast<size_t>(std::llround(score.beats * 60.0 * kRate / score.bpm));
}

}  // namespace

std::vector<Note> Line(std::string_view text, double startBeat) {
  std::vector<Note> notes;
  double beat = startBeat;
  ForEachWord(text, [&](std::string_view word) {
    const size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
      Log::Warning("music line: '{}' has no length", std::string(word));
      return;
    }
    std::string_view name = word.substr(0, colon);
    std::string length(word.substr(colon + 1));
    float velocity = 0.8f;
    if (!length.empty() && (length.back() == '!' || length.back() == '.')) {
      // Only the last character is a mark, so "1.5" keeps its decimal point while "3." is a soft
      // 3.
      velocity = length.back() == '!' ? 1.0f : 0.45f;
      length.pop_back();
    }
    char* end = nullptr;
    // Sixteenths to quarter-note beats: "F#5:3" lasts 0.75.
    const double beats = std::strtod(length.c_str(), &end) / 4.0;
    // Written as !(beats > 0) so that NaN is refused along with zero and negatives.
    if (end == length.c_str() || *end != '\0' || !(beats > 0)) {
      Log::Warning("music line: '{}' has a bad length", std::string(word));
      return;
    }
    if (name == "x") {
      // The drum instruments never read the pitch; 60 just fills the field.
      notes.push_back({beat, beats, 60.0f, velocity});
    } else if (name != "-") {
      if (const auto midi = ParsePitch(name)) {
        notes.push_back({beat, beats, *midi, velocity});
      } else {
        Log::Warning("music line: '{}' is not a pitch", std::string(name));
      }
    }
    // Rests and unreadable pitches still take their time, so later notes stay in place. A word
    // with a missing or bad length returns earlier and takes none.
    beat += beats;
  });
  return notes;
}

std::vector<Note> SecondVoice(const std::vector<Note>& melody, std::string_view chords,
                              const std::array<int, 7>& scale) {
  std::vector<Chord> bars;
  ForEachWord(chords, [&](std::string_view word) {
    // An unreadable chord becomes C major rather than being skipped, which would shift every later
    // bar.
    bars.push_back(ParseChord(word).value_or(Chord{0, false, false}));
  });
  std::vector<Note> out;
  out.reserve(melody.size());
  for (Note n : melody) {
    const int midi = static_cast<int>(n.midi);
    int below = 0;
    const size_t bar = static_cast<size_t>(n.beat / 2);
    if (bar < bars.size()) {
      const std::vector<int> tones = ChordTones(bars[bar]);
      // Tries a minor third, a major third, then a fourth. E5 (76) over Am: 73 is no chord tone,
      // 72 is C, so it drops by 4.
      for (int step = 3; step <= 5 && !below; ++step) {
        if (std::find(tones.begin(), tones.end(), (midi - step + 120) % 12) != tones.end())
          below = step;
      }
    }
    if (!below) {
      const auto degree = std::find(scale.begin(), scale.end(), midi % 12);
      // A passing chromatic note goes down a minor third, keeping the line parallel.
      below = 3;
      if (degree != scale.end()) {
        // Five degrees up modulo seven is two degrees down. In A minor, D is at index 3, (3 + 5) %
        // 7 = 1 is B, and (2 - 11 + 12) % 12 drops it by 3.
        const int lower = scale[static_cast<size_t>((degree - scale.begin() + 5) % 7)];
        below = ((midi % 12) - lower + 12) % 12;
      }
    }
    n.midi -= static_cast<float>(below);
    n.velocity *= 0.85f;
    out.push_back(n);
  }
  return out;
}

// Appends to both lists from beat 0 without clearing them. An unreadable chord leaves its bar
// silent but still counts two beats.
void OomPah(std::string_view chords, std::vector<Note>& bass, std::vector<Note>& stabs) {
  double bar = 0;
  ForEachWord(chords, [&](std::string_view word) {
    const auto chord = ParseChord(word);
    if (!chord) {
      Log::Warning("music chords: '{}' is not a chord", std::string(word));
    } else {
      const float root = Place(chord->root, 40);
      bass.push_back({bar, 0.5, root, 0.9f});
      // Five semitones below the root is the chord's fifth an octave down: Am plays 45, then 40.
      bass.push_back({bar + 1, 0.5, root - 5, 0.75f});
      const std::vector<int> tones = ChordTones(*chord);
      // A seventh chord gives up its root: the bass already has it.
      const size_t first = tones.size() > 3 ? 1 : 0;
      for (double off : {0.5, 1.5}) {
        for (size_t k = first; k < tones.size(); ++k)
          stabs.push_back({bar + off, 0.3, Place(tones[k], 57), 0.7f});
      }
    }
    bar += 2;
  });
}

std::vector<Note> Repeat(const std::vector<Note>& notes, double period, int times) {
  std::vector<Note> out;
  out.reserve(notes.size() * static_cast<size_t>(std::max(0, times)));
  for (int k = 0; k < times; ++k) {
    for (Note n : notes) {
      n.beat += period * k;
      out.push_back(n);
    }
  }
  return out;
}

Buffer RenderLoop(const Score& score, uint32_t seed) {
  return Render(score, seed, ScoreFrames(score), true);
}

Buffer RenderOnce(const Score& score, uint32_t seed, float tail) {
  Buffer stereo = Render(score, seed, ScoreFrames(score) + Frames(tail), false);
  // The fade is no longer than the tail, so it never reaches into the score itself. With no tail
  // the loop does not run and nothing is divided by zero.
  const size_t fade = std::min(stereo.size() / 2, Frames(std::min(tail, 0.3f)));
  const size_t frames = stereo.size() / 2;
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    // Counts back from the end, so the very last frame is multiplied by 0.
    stereo[2 * (frames - 1 - i)] *= g;
    stereo[2 * (frames - 1 - i) + 1] *= g;
  }
  return stereo;
}

void FinishStereo(Buffer& stereo) {
  const size_t frames = stereo.size() / 2;
  if (frames == 0) return;
  for (size_t c = 0; c < 2; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += stereo[2 * i + c];
    const float mean = static_cast<float>(sum / static_cast<double>(frames));
    for (size_t i = 0; i < frames; ++i) stereo[2 * i + c] -= mean;
  }
  // Measured after the means are removed, since that shifts the peaks. One gain for both channels
  // keeps the stereo balance, and silence is left unscaled.
  const float peak = PeakOf(stereo);
  if (peak > 0) Scale(stereo, kPeak / peak);
}

}  // namespace hs::synth
