/*
 * Turns seconds, notes and frequencies into per-sample numbers and finishes whole buffers of
 * samples. Filters take coefficients scaled by kRate from a setter, then carry state from one
 * sample to the next. The buffer functions work in place. FinishOneShot chains DC removal, edge
 * fades and peak scaling, while a loop goes through FoldLoop, which shortens it by the tail.
 */
#include "content/audio/internal/Dsp.h"

#include <algorithm>
#include <cmath>

namespace hs::synth {

size_t Frames(float seconds) {
  return static_cast<size_t>(std::max(0.0f, seconds) * kRate + 0.5f);
}
float MidiToHz(float midi) {
  return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// A zero seed is replaced by a fixed constant, so Rng(0) runs the same sequence as that constant.
Rng::Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {
  // A few rounds spread nearby seeds apart.
  for (int i = 0; i < 4; ++i) Next();
}

float Rng::Range(float lo, float hi) {
  return lo + (hi - lo) * Uniform();
}

float SineAt(float phase) {
  return std::sin(kTwoPi * phase);
}



void Resonator::Set(float hz, float bandwidthHz) {
  const float r = std::exp(-kPi * bandwidthHz / kRate);
  c_ = -r * r;
  b_ = 2.0f * r * std::cos(kTwoPi * hz / kRate);
  a_ = 1.0f - b_ - c_;
}

void Biquad::Coefficients(float b0, float b1, float b2, float a0, float a1, float a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(float hz, float q) {
  // The cap keeps w below pi. From pi on, sin(w) is no longer positive and alpha would stop
  // damping the filter. HighPass and BandPass cap it for the same reason.
  const float w = kTwoPi * std::min(hz, kRate * 0.45f) / kRate;
  const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
  Coefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(float hz, float q) {
  const float w = kTwoPi * std::min(hz, kRate * 0.45f) / kRate;
  const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
  Coefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(float hz, float q) {
  const float w = kTwoPi * std::min(hz, kRate * 0.45f) / kRate;
  const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w);
  Coefficients(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void OnePoleLowPass::Set(float hz) {
  k_ = 1.0f - std::exp(-kTwoPi * hz / kRate);
}
float OnePoleLowPass::Process(float x) {
  return y_ += k_ * (x - y_);
}

// Keeps a pointer to rng, so the generator must outlive this object.
SmoothNoise::SmoothNoise(Rng& rng, float rate)
    : rng_(&rng), step_(rate / kRate), from_(rng.Bipolar()), to_(rng.Bipolar()) {}


Fall::Fall(float start, float tau)
    : value_(start), factor_(std::exp(-1.0f / (std::max(1e-5f, tau) * kRate))) {}

Strike::Strike(float attack, float decay)
    : rise_(1.0f / (std::max(1e-5f, attack) * kRate)), fall_(1.0f, decay) {}

float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float Glide(float t, float from, float to, float tau) {
  return to + (from - to) * std::exp(-std::max(0.0f, t) / tau);
}

void AddAt(Buffer& dst, const Buffer& src, size_t at, float gain) {
  if (at >= dst.size()) return;
  const size_t n = std::min(src.size(), dst.size() - at);
  for (size_t i = 0; i < n; ++i) dst[at + i] += gain * src[i];
}

void Scale(Buffer& buffer, float gain) {
  for (float& v : buffer) v *= gain;
}

float PeakOf(const Buffer& buffer) {
  float peak = 0;
  for (float v : buffer) peak = std::max(peak, std::fabs(v));
  return peak;
}

void FadeEdges(Buffer& buffer, float inSeconds, float outSeconds) {
  const size_t n = buffer.size();
  // A zero-length fade skips its loop, so nothing is divided by 0. In a buffer shorter than both
  // fades together they overlap and multiply.
  const size_t in = std::min(n, Frames(inSeconds)), out = std::min(n, Frames(outSeconds));
  for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i)
    buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void RemoveDc(Buffer& buffer) {
  constexpr float kPole = 0.997f;  // about 21 Hz
  float x1 = 0, y1 = 0;
  for (float& v : buffer) {
    const float y = v - x1 + kPole * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
  // The filter starts from rest and can leave a small offset, which this takes out.
  SubtractMean(buffer);
}

void SubtractMean(Buffer& buffer) {
  if (buffer.empty()) return;
  double sum = 0;
  for (float v : buffer) sum += v;
  const float mean = static_cast<float>(sum / static_cast<double>(buffer.size()));
  for (float& v : buffer) v -= mean;
}

void FoldLoop(Buffer& buffer, size_t tail) {
  if (tail == 0 || tail >= buffer.size()) return;
  const size_t loop = buffer.size() - tail;
  // At i = 0 the result is almost wholly buffer[loop], the sample that followed buffer[loop - 1],
  // so the end runs on into the start. The squares of sin and cos add up to 1, which holds the
  // power of unrelated noise steady across the fade.
  for (size_t i = 0; i < tail; ++i) {
    const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail) * (kPi / 2);
    buffer[i] = buffer[i] * std::sin(w) + buffer[loop + i] * std::cos(w);
  }
  buffer.resize(loop);
}

void FinishOneShot(Buffer& buffer) {
  RemoveDc(buffer);
  FadeEdges(buffer, 0.001f, 0.01f);
  // Measured after the fades, since they can lower the peak. A silent buffer stays as it is.
  const float peak = PeakOf(buffer);
  if (peak > 0) Scale(buffer, kPeak / peak);
}

}  // namespace hs::synth
