#pragma once
// Building blocks of the start-up synthesiser: a seeded generator, band-limited oscillators,
// filters and whole-buffer finishing steps. Everything runs at 44.1 kHz on mono float buffers;
// nothing here touches the global random engine, so every sound is the same on every build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs::synth {

using Buffer = std::vector<float>;

inline constexpr float kRate = 44100.0f;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;
// Every finished clip peaks here: about -1 dBFS, room for the mixer's sums.
inline constexpr float kPeak = 0.89f;

size_t Frames(float seconds);
inline float Seconds(size_t frame) {
  return static_cast<float>(frame) / kRate;
}
float MidiToHz(float midi);

// xorshift32 behind a fixed seed: cheap and identical everywhere.
class Rng {
 public:
  explicit Rng(uint32_t seed);
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Uniform() {  // [0, 1)
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
  }
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }  // [-1, 1)
  float Range(float lo, float hi);

 private:
  uint32_t state_;
};

// Phase accumulator shared by the oscillators; `Advance` returns the phase before the step.
struct Phase {
  float value = 0;
  float Advance(float hz) {
    const float before = value;
    value += hz / kRate;
    while (value >= 1.0f) value -= 1.0f;
    return before;
  }
};

float SineAt(float phase);
// Saw and square with polyBLEP corners, so bright brass does not alias.
// Inline, as the oscillators run once a sample in every voice.
// The polyBLEP residual that rounds off a unit step at phase 0 of an oscillator at `dt`.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
inline float SawAt(float phase, float hz) {
  const float dt = std::min(0.5f, hz / kRate);
  return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
}
inline float SquareAt(float phase, float hz) {
  const float dt = std::min(0.5f, hz / kRate);
  float half = phase + 0.5f;
  if (half >= 1.0f) half -= 1.0f;
  return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt);
}

// Klatt-style two-pole resonator with unity gain at DC: a cascade of them is a vowel tract.
class Resonator {
 public:
  void Set(float hz, float bandwidthHz);
  float Process(float x) {
    const float y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// RBJ biquad, transposed direct form II.
class Biquad {
 public:
  void LowPass(float hz, float q = 0.7071f);
  void HighPass(float hz, float q = 0.7071f);
  // Peak gain 1 at the centre.
  void BandPass(float hz, float q);
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  void Coefficients(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class OnePoleLowPass {
 public:
  void Set(float hz);
  float Process(float x);

 private:
  float k_ = 1, y_ = 0;
};

// A random value that glides smoothly to a new one `rate` times a second: murmur, jitter, wobble.
class SmoothNoise {
 public:
  SmoothNoise(Rng& rng, float rate);
  float Next() {  // -1..1
    t_ += step_;
    if (t_ >= 1.0f) {
      t_ -= 1.0f;
      from_ = to_;
      to_ = rng_->Bipolar();
    }
    const float s = t_ * t_ * (3.0f - 2.0f * t_);
    return from_ + (to_ - from_) * s;
  }

 private:
  Rng* rng_;
  float step_, t_ = 0, from_, to_;
};

// An exponential fall from `start` with time constant `tau`, one sample per Next.
class Fall {
 public:
  Fall(float start, float tau);
  float Next() {
    const float v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  float value_, factor_;
};

// AttackDecay sample by sample: a linear rise over `attack`, then a Fall from 1.
class Strike {
 public:
  Strike(float attack, float decay);
  float Next() {
    if (level_ < 1.0f) return level_ = std::min(1.0f, level_ + rise_);
    return fall_.Next();
  }

 private:
  float rise_, level_ = 0;
  Fall fall_;
};

// Linear attack, then an exponential fall with time constant `decay` (seconds).
float AttackDecay(float t, float attack, float decay);
// Exponential glide from `from` to `to` with time constant `tau`.
float Glide(float t, float from, float to, float tau);

void AddAt(Buffer& dst, const Buffer& src, size_t at, float gain = 1);
void Scale(Buffer& buffer, float gain);
float PeakOf(const Buffer& buffer);
// Linear ramps at the ends, so a one-shot never starts or stops on a step.
void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds);
// Takes out rumble below ~20 Hz and whatever constant offset is left.
void RemoveDc(Buffer& buffer);
void SubtractMean(Buffer& buffer);
// Folds the last `tail` frames into the first ones with an equal-power crossfade, then drops
// them: the end of the loop runs straight on into its start.
void FoldLoop(Buffer& buffer, size_t tail);
// DC removal, edge fades and peak normalisation for a one-shot effect.
void FinishOneShot(Buffer& buffer);

}  // namespace hs::synth
