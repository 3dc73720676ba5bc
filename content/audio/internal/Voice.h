#pragma once
// Voices by formant synthesis: a glottal pulse train with a pitch contour, plus breath, through
// a cascade of vowel resonators that can glide from one vowel to another. Cries, the crowd's
// "olé" and the bull's bellow are all this one instrument with different shapes.
#include <vector>

#include "content/audio/internal/Dsp.h"

namespace hs::synth {

enum class Vowel { Ah, Aw, Oo, Ae, Eh, Uh, Ee };

struct PitchPoint {
  float at;     // fraction of the voice's length, 0..1
  float ratio;  // times the base pitch
};

struct VoiceShape {
  float seconds = 0.6f;
  float pitch = 120;  // base fundamental, Hz
  std::vector<PitchPoint> contour{{0, 1}, {1, 1}};
  Vowel from = Vowel::Ah, to = Vowel::Ah;
  float glideStart = 0.3f, glideEnd = 0.8f;  // fractions of the length
  // Formant frequencies relative to an adult male tract (a female one sits ~17% higher).
  float tract = 1;
  float breath = 0.06f;  // aspiration noise against the voiced part
  float rough = 0;       // 0..1: pitch jitter and shimmer of a strained or animal voice
  float attack = 0.025f;
  float release = 0.15f;  // fall at the end, seconds
};

Buffer Voice(const VoiceShape& shape, Rng& rng);

}  // namespace hs::synth
