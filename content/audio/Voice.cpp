/*
 * Synthesises one voice, sample by sample. The contour and slow noise set the pitch of a glottal
 * pulse, whose slope is mixed with breath noise, sent through four resonators in series and shaped
 * by a fade at each end. The noise sources and the breath share the caller's generator, so the
 * order of their draws is part of the sound.
 */
#include "content/audio/internal/Voice.h"

#include <algorithm>
#include <cmath>

namespace hs::synth {
namespace {

struct Formants {
  float hz[4];
};

// Adult male averages (Peterson and Barney), F4 filled in.
Formants FormantsOf(Vowel v) {
  switch (v) {
    case Vowel::Ah:
      return {{730, 1090, 2440, 3300}};
    case Vowel::Aw:
      return {{570, 840, 2410, 3300}};
    case Vowel::Oo:
      return {{300, 870, 2240, 3300}};
    case Vowel::Ae:
      return {{660, 1720, 2410, 3300}};
    case Vowel::Eh:
      return {{530, 1840, 2480, 3350}};
    case Vowel::Uh:
      return {{640, 1190, 2390, 3300}};
    case Vowel::Ee:
      return {{270, 2290, 3010, 3500}};
  }
  return {{500, 1500, 2500, 3300}};
}

// In Hz, one per formant in the same order; full roughness widens each by half, 90 to 135.
constexpr float kBandwidth[4] = {90, 110, 170, 250};

// Points must be in rising order of `at`. The end ratios hold outside them, and between 1 at 0 and
// 1.4 at 0.5, a position of 0.25 gives 1.2.
float ContourAt(const std::vector<PitchPoint>& contour, float at) {
  if (contour.empty()) return 1;
  if (at <= contour.front().at) return contour.front().ratio;
  for (size_t k = 1; k < contour.size(); ++k) {
    const PitchPoint& a = contour[k - 1];
    const PitchPoint& b = contour[k];
    if (at <= b.at)
      return a.ratio + (b.ratio - a.ratio) * (at - a.at) / std::max(1e-6f, b.at - a.at);
  }
  return contour.back().ratio;
}

// Glottal flow over one period: a smooth opening, a quicker closing, then closed.
float GlottalFlow(float phase) {
  constexpr float kOpen = 0.55f, kClose = 0.78f;
  if (phase < kOpen) return 0.5f * (1.0f - std::cos(kPi * phase / kOpen));
  // Starts at the 1 where the opening ended and reaches 0 at kClose, so the flow has no jump.
  if (phase < kClose) return std::cos(0.5f * kPi * (phase - kOpen) / (kClose - kOpen));
  return 0;
}

}  // namespace

Buffer Voice(const VoiceShape& shape, Rng& rng) {
  Buffer out(Frames(shape.seconds));
  const Formants from = FormantsOf(shape.from), to = FormantsOf(shape.to);
  Resonator tract[4];
  SmoothNoise jitter(rng, 28.0f), shimmer(rng, 40.0f), drift(rng, 3.0f);
  Phase phase;
  float lastFlow = 0;
  const float length = std::max(1e-3f, shape.seconds);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    const float at = t / length;
    // Retuning every 32 samples, about 0.7 ms, saves work; sample 0 is included, so the tract is
    // set before its first use.
    if (i % 32 == 0) {
      const float glide = std::clamp(
          (at - shape.glideStart) / std::max(1e-3f, shape.glideEnd - shape.glideStart), 0.0f, 1.0f);
      const float s = glide * glide * (3 - 2 * glide);
      for (int k = 0; k < 4; ++k) {
        const float hz = (from.hz[k] + (to.hz[k] - from.hz[k]) * s) * shape.tract;
        tract[k].Set(hz, kBandwidth[k] * (1.0f + 0.5f * shape.rough));
      }
    }
    const float wobble = 1.0f + 0.008f * drift.Next() + 0.03f * shape.rough * jitter.Next();
    const float hz = shape.pitch * ContourAt(shape.contour, at) * wobble;
    const float flow = GlottalFlow(phase.Advance(hz));
    // The mouth radiates the flow's slope; scaling by the period keeps loudness even with pitch.
    const float voiced = (flow - lastFlow) * (kRate / hz) * 0.25f;
    lastFlow = flow;
    // Breath follows the flow, from 0.4 while closed to 1.4 at full opening.
    const float breath = shape.breath * rng.Bipolar() * (0.4f + flow);
    float y = voiced * (1.0f + 0.35f * shape.rough * shimmer.Next()) + breath;
    for (Resonator& r : tract) y = r.Process(y);
    // Attack and release are divisors and must be above zero.
    const float fadeIn = std::min(1.0f, t / shape.attack);
    const float fadeOut = std::clamp((shape.seconds - t) / shape.release, 0.0f, 1.0f);
    // Squaring softens the landing: halfway through the release the gain is 0.25.
    out[i] = y * fadeIn * fadeOut * fadeOut;
  }
  return out;
}

}  // namespace hs::synth
