#include <algorithm>
#include <cmath>

#include "content/audio/internal/Music.h"

namespace hs::synth {
namespace {

struct BrassVoice {
  float brightness;  // cutoff in harmonics at full breath
  float floor;       // cutoff in harmonics at rest
  float vibrato;     // depth as a fraction of the pitch
  float attack;
  float release;
};

// A saw through a low-pass that opens with the breath: the cutoff follows the envelope, which
// is what makes a brass attack "blat" instead of just fading in.
Buffer Brass(const Sounding& note, Rng& rng, const BrassVoice& v) {
  Buffer out(Frames(note.seconds + v.release * 5));
  Phase phase;
  phase.value = rng.Uniform();
  Biquad tone;
  const float vibratoRate = rng.Range(5.0f, 6.0f);
  const float releaseFall = std::exp(-1.0f / (v.release * kRate));
  Fall settle(0.22f, 0.12f);
  float env = 0, hz = note.hz;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    if (t < v.attack) {
      env = t / v.attack;
    } else if (t < note.seconds) {
      env = 0.78f + settle.Next();
    } else {
      env *= releaseFall;
    }
    // Pitch and tone move slowly enough to follow every 32 samples.
    if (i % 32 == 0) {
      const float vibratoIn = std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
      hz = note.hz * (1.0f - 0.02f * std::exp(-t / 0.02f)) *
           (1.0f + v.vibrato * vibratoIn * std::sin(kTwoPi * vibratoRate * t));
      const float harmonics = v.floor + (v.brightness - v.floor) * env * note.velocity;
      tone.LowPass(std::min(9000.0f, note.hz * harmonics), 0.9f);
    }
    out[i] = tone.Process(SawAt(phase.Advance(hz), hz)) * env * note.velocity;
  }
  return out;
}

}  // namespace

Buffer Trumpet(const Sounding& note, Rng& rng) {
  return Brass(note, rng, {9.0f, 1.5f, 0.005f, 0.028f, 0.05f});
}

Buffer Horn(const Sounding& note, Rng& rng) {
  return Brass(note, rng, {4.0f, 1.2f, 0.0f, 0.015f, 0.04f});
}

Buffer Tuba(const Sounding& note, Rng& rng) {
  Buffer out = Brass(note, rng, {5.0f, 1.5f, 0.0f, 0.012f, 0.06f});
  // A sine an octave down gives the bass weight on small speakers.
  Phase sub;
  Strike weight(0.01f, 0.25f);
  for (float& v : out) v += 0.35f * note.velocity * SineAt(sub.Advance(note.hz)) * weight.Next();
  return out;
}

Buffer Snare(const Sounding& note, Rng& rng) {
  Buffer out(Frames(0.3f));
  Biquad rattle, snap;
  rattle.HighPass(900.0f);
  snap.BandPass(3200.0f, 1.2f);
  Phase body;
  Strike wires(0.001f, 0.08f), crack(0.0005f, 0.02f), skin(0.001f, 0.035f);
  Fall tension(60.0f, 0.02f);
  for (float& v : out) {
    const float noise = rng.Bipolar();
    const float drum = SineAt(body.Advance(180.0f + tension.Next())) * skin.Next();
    v = note.velocity * (0.55f * rattle.Process(noise) * wires.Next() +
                         0.5f * snap.Process(noise) * crack.Next() + 0.6f * drum);
  }
  return out;
}

Buffer Kick(const Sounding& note, Rng& rng) {
  Buffer out(Frames(0.4f));
  Phase body;
  Fall tension(80.0f, 0.035f);
  Strike skin(0.002f, 0.14f), beater(0.0005f, 0.003f);
  for (float& v : out) {
    const float thump = SineAt(body.Advance(50.0f + tension.Next()));
    v = note.velocity * (thump * skin.Next() + 0.25f * rng.Bipolar() * beater.Next());
  }
  return out;
}

Buffer Cymbal(const Sounding& note, Rng& rng) {
  // Square waves at inharmonic ratios ring like metal; the noise is the wash on top.
  static constexpr float kPartials[] = {263.0f, 399.0f, 531.0f, 687.0f, 809.0f, 1127.0f};
  Buffer out(Frames(std::max(0.9f, note.seconds)));
  Phase phases[6];
  for (Phase& p : phases) p.value = rng.Uniform();
  Biquad metal, wash;
  metal.HighPass(4500.0f, 0.8f);
  wash.HighPass(6000.0f, 0.7f);
  Strike clash(0.002f, std::max(0.25f, note.seconds * 0.4f));
  for (float& v : out) {
    float ring = 0;
    for (int k = 0; k < 6; ++k)
      ring += SquareAt(phases[k].Advance(kPartials[k] * 3.1f), kPartials[k] * 3.1f);
    const float shimmer = metal.Process(ring * 0.15f) + wash.Process(rng.Bipolar());
    v = note.velocity * 0.6f * shimmer * clash.Next();
  }
  return out;
}

Buffer Castanet(const Sounding& note, Rng& rng) {
  Buffer out(Frames(0.06f));
  Biquad shell;
  shell.BandPass(rng.Range(2500.0f, 3000.0f), 3.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    // Two shells meet a hair apart.
    const float clack =
        AttackDecay(t, 0.0003f, 0.004f) + 0.7f * AttackDecay(t - 0.011f, 0.0003f, 0.004f);
    out[i] = note.velocity * 1.8f * shell.Process(rng.Bipolar() * clack);
  }
  return out;
}

}  // namespace hs::synth
