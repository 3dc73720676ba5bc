// The one-shot effects and the crowd: short layers of tones, filtered noise bursts and grains.
#include <algorithm>
#include <cmath>

#include "content/audio/internal/Sounds.h"
#include "content/audio/internal/Voice.h"

namespace hs::synth {
namespace {

// Adds f(t) over [start, start + seconds) of `out`, t counted from `start`.
template <class F>
void Paint(Buffer& out, float start, float seconds, F&& f) {
  // f runs once per sample, in time order, so the oscillators and filters it captures can advance
  // by one step per call. Painting stops at the end of out. A start beyond the end paints nothing
  // and draws nothing from a captured generator.
  const size_t first = Frames(start);
  const size_t last = std::min(out.size(), first + Frames(seconds));
  for (size_t i = first; i < last; ++i) out[i] += f(Seconds(i - first));
}

// A falling sine: the body of every thud and thump.
void Thump(Buffer& out, float start, float fromHz, float toHz, float decay, float gain) {
  Phase phase;
  // Seven decay times bring the level to exp(-7), about 0.001, so the cut is inaudible. The pitch
  // settles with 0.3 of the decay time, well before the sound has died away. The phase is
  // accumulated because the frequency changes at every sample.
  Paint(out, start, decay * 7, [&](float t) {
    return gain * SineAt(phase.Advance(Glide(t, fromHz, toHz, decay * 0.3f))) *
           AttackDecay(t, 0.002f, decay);
  });
}

// Noise through a band-pass, struck and left to die away.
void Burst(Buffer& out, Rng& rng, float start, float hz, float q, float decay, float gain) {
  Biquad band;
  band.BandPass(hz, q);
  Paint(out, start, decay * 7 + 0.01f, [&](float t) {
    // The envelope shapes the noise before the filter, so the band can ring on after the strike.
    // The extra 0.01 s above leaves room for that when the decay is very short.
    return gain * band.Process(rng.Bipolar() * AttackDecay(t, 0.0005f, decay));
  });
}

// A struck metal or glass tone with its overtones, each dying faster than the last.
void Ping(Buffer& out, float start, float hz, float decay, float gain,
          std::initializer_list<float> ratios) {
  int k = 0;
  for (float ratio : ratios) {
    Phase phase;
    // Overtone k gets gain / (k + 1) and decay / (1 + 0.8k). With a decay of 0.03 s, three ratios
    // last 0.03, 0.017 and 0.012 s at gains of 1, 1/2 and 1/3.
    const float partialGain = gain / static_cast<float>(1 + k);
    const float partialDecay = decay / (1.0f + 0.8f * static_cast<float>(k));
    // A high overtone is held below half the sample rate, where it would otherwise fold back as a
    // false lower tone.
    const float partialHz = std::min(hz * ratio, kRate * 0.45f);
    Paint(out, start, partialDecay * 7, [&](float t) {
      return partialGain * SineAt(phase.Advance(partialHz)) * AttackDecay(t, 0.0008f, partialDecay);
    });
    ++k;
  }
}

// Resonant knocks scattered after an impact, thinning out as the pieces settle.
void Debris(Buffer& out, Rng& rng, float start, int pieces, float spread, float gain) {
  for (int k = 0; k < pieces; ++k) {
    const float u = rng.Uniform();
    // Squaring u crowds the pieces towards the impact: u = 0.5 lands at a quarter of the spread,
    // not at half. Later pieces are also quieter, down to 0.37 of their level at the far end.
    const float at = start + spread * u * u;
    const float level = gain * rng.Range(0.3f, 1.0f) * std::exp(-(at - start) / spread);
    Burst(out, rng, at, rng.Range(450.0f, 3500.0f), rng.Range(5.0f, 12.0f),
          rng.Range(0.006f, 0.02f), level);
  }
}

Buffer Finished(Buffer buffer) {
  FinishOneShot(buffer);
  return buffer;
}

}  // namespace

Buffer Click() {
  // The layers of an effect draw from one generator in sequence, so adding, removing or reordering
  // a draw changes all the noise that follows it.
  Rng rng(0x636C6B01u);
  Buffer out(Frames(0.05f));
  Phase hi, lo;
  Paint(out, 0, 0.05f, [&](float t) {
    return 0.6f * SineAt(hi.Advance(2100)) * AttackDecay(t, 0.0005f, 0.006f) +
           0.4f * SineAt(lo.Advance(700)) * AttackDecay(t, 0.0005f, 0.012f) +
           0.3f * rng.Bipolar() * AttackDecay(t, 0.0002f, 0.0015f);
  });
  return Finished(std::move(out));
}

Buffer CoinsCounting() {
  Rng rng(0x636F696Eu);
  constexpr float kTick = 0.075f;
  constexpr int kTicks = 20;
  Buffer out(Frames(kTick * kTicks));
  for (int k = 0; k < kTicks; ++k) {
    const float at = kTick * static_cast<float>(k);
    const float hz = (k % 2 ? 2700.0f : 2400.0f) * rng.Range(0.99f, 1.01f);
    // The ticks grow from 0.7 to 0.985 of full level over the count. Each rings longer than the
    // 0.075 s step and overlaps the next; the last is cut by the buffer's end, where Finished
    // fades it out.
    const float level = 0.7f + 0.3f * static_cast<float>(k) / kTicks;
    Ping(out, at, hz, 0.03f, level, {1.0f, 2.4f, 3.9f});
    Burst(out, rng, at, 5000, 1.0f, 0.002f, 0.4f * level);
  }
  return Finished(std::move(out));
}

Buffer CrowdLoop() {
  Rng rng(0x63726F77u);
  constexpr float kLoop = 6.0f, kFold = 0.5f;
  // Half a second more than the loop is made, and FoldLoop blends it back over the start, leaving
  // 6 s.
  Buffer out(Frames(kLoop + kFold));
  // Three bands of noise, each swelling and ebbing on its own: the murmur.
  struct Band {
    float hz, q, gain, rate;
  };
  for (const Band& b :
       {Band{350, 0.8f, 0.9f, 2.0f}, Band{800, 1.0f, 0.7f, 3.0f}, Band{1800, 1.2f, 0.35f, 4.0f}}) {
    Biquad band;
    band.BandPass(b.hz, b.q);
    SmoothNoise murmur(rng, b.rate);
    Paint(out, 0, kLoop + kFold, [&](float) {
      return b.gain * (0.65f + 0.35f * murmur.Next()) * band.Process(rng.Bipolar());
    });
  }
  // Distant syllables from many mouths.
  constexpr Vowel kVowels[] = {Vowel::Ah, Vowel::Aw, Vowel::Eh, Vowel::Uh, Vowel::Ee, Vowel::Oo};
  for (int k = 0; k < 44; ++k) {
    VoiceShape s;
    const bool female = rng.Uniform() < 0.4f;
    s.seconds = rng.Range(0.15f, 0.35f);
    s.pitch = female ? rng.Range(190, 260) : rng.Range(100, 150);
    s.tract = female ? 1.17f : 1.0f;
    s.contour = {{0, 1.0f}, {0.5f, rng.Range(1.0f, 1.2f)}, {1, rng.Range(0.85f, 1.0f)}};
    s.from = kVowels[rng.Next() % 6];
    s.to = kVowels[rng.Next() % 6];
    s.breath = 0.25f;
    s.attack = 0.04f;
    s.release = 0.08f;
    const Buffer syllable = Voice(s, rng);
    // The latest start is early enough for s.seconds to fit before the end of the buffer.
    AddAt(out, syllable, Frames(rng.Range(0.0f, kLoop + kFold - s.seconds)),
          rng.Range(0.08f, 0.2f));
  }
  // Heard from across the arena: the top is gone.
  OnePoleLowPass distance;
  distance.Set(2500);
  // Filtering comes before the fold. Run afterwards, the filter would start from rest at the first
  // sample and break the join between end and start.
  for (float& v : out) v = distance.Process(v);
  RemoveDc(out);
  FoldLoop(out, Frames(kFold));
  // The fold changes the mean, so it is taken out again. A constant shift moves both sides of the
  // join alike. FinishOneShot is not used here, as its edge fades would leave a dip at each
  // repeat.
  SubtractMean(out);
  Scale(out, kPeak / std::max(1e-9f, PeakOf(out)));
  return out;
}

Buffer Hoofbeats() {
  Rng rng(0x686F6F66u);
  // Four strides of a gallop, each four hooves close together and a gap for the flight.
  constexpr float kStride = 0.42f, kFold = 0.3f;
  constexpr int kStrides = 4;
  constexpr float kHooves[] = {0, 0.075f, 0.14f, 0.2f};
  // The tail catches the last hooves. The fourth stride's last one falls at about 1.46 s and its
  // thump lasts 0.245 s, past the loop's end at 1.68 s; the fold carries that remainder to the
  // start.
  Buffer out(Frames(kStride * kStrides + kFold));
  for (int stride = 0; stride < kStrides; ++stride) {
    for (float hoof : kHooves) {
      const float at = kStride * static_cast<float>(stride) + hoof + rng.Range(0.0f, 0.012f);
      const float weight = rng.Range(0.7f, 1.0f);
      Thump(out, at, 130, 55, 0.035f, weight);
      Burst(out, rng, at, rng.Range(700.0f, 1100.0f), 0.9f, 0.03f, 0.5f * weight);  // dirt
    }
  }
  RemoveDc(out);
  FoldLoop(out, Frames(kFold));
  SubtractMean(out);
  Scale(out, kPeak / std::max(1e-9f, PeakOf(out)));
  return out;
}

Buffer Cheer() {
  Rng rng(0x63686572u);
  constexpr float kLength = 2.6f;
  Buffer out(Frames(kLength));
  auto swell = [](float t) {
    const float rise = std::min(1.0f, t / 0.35f);
    // Rises in a smooth S over 0.35 s (half level at 0.175 s), holds until 1.2 s, then dies away
    // to about 0.04 by the end of the buffer.
    return rise * rise * (3 - 2 * rise) * (t < 1.2f ? 1.0f : std::exp(-(t - 1.2f) / 0.45f));
  };
  Biquad roar;
  roar.BandPass(1500, 0.6f);
  Paint(out, 0, kLength, [&](float t) { return 0.5f * swell(t) * roar.Process(rng.Bipolar()); });
  // Applause: claps as dense as the swell is loud.
  for (int k = 0; k < 420; ++k) {
    const float at = rng.Range(0.0f, kLength - 0.05f);
    // Keeps a clap with a chance equal to the swell at its moment, so 420 is the number of tries,
    // not of claps heard.
    if (rng.Uniform() > swell(at)) continue;
    Burst(out, rng, at, rng.Range(1000.0f, 2500.0f), 1.5f, 0.006f, rng.Range(0.2f, 0.45f));
  }
  // "Olé!" from all round the stands.
  for (int k = 0; k < 16; ++k) {
    VoiceShape s;
    const bool female = k % 2 == 1;
    s.seconds = rng.Range(0.7f, 1.3f);
    s.pitch = female ? rng.Range(230, 340) : rng.Range(130, 200);
    s.tract = female ? 1.17f : 1.0f;
    s.contour = {{0, 0.95f}, {0.4f, rng.Range(1.2f, 1.4f)}, {1, rng.Range(1.0f, 1.15f)}};
    s.from = Vowel::Aw;
    s.to = Vowel::Eh;
    s.glideStart = rng.Range(0.3f, 0.4f);
    s.glideEnd = s.glideStart + 0.2f;
    s.breath = 0.15f;
    s.rough = 0.3f;
    s.release = 0.3f;
    // The latest start, 0.6 s, plus the longest shout, 1.3 s, still ends well inside the 2.6 s
    // buffer.
    AddAt(out, Voice(s, rng), Frames(rng.Range(0.05f, 0.6f)), rng.Range(0.15f, 0.3f));
  }
  return Finished(std::move(out));
}

Buffer BullHit() {
  Rng rng(0x68697421u);
  Buffer out(Frames(0.7f));
  Thump(out, 0, 95, 42, 0.12f, 1.0f);
  Burst(out, rng, 0, 400, 0.7f, 0.04f, 0.8f);
  // The snort: two blasts of breath through the nostrils, fluttering.
  Biquad nose;
  nose.BandPass(1100, 1.5f);
  Resonator cavity;
  cavity.Set(350, 200);
  Phase flutter;
  Paint(out, 0.12f, 0.55f, [&](float t) {
    // One breath is a half sine weighted towards its start. It is zero at both ends, so a blast
    // begins and stops without a click.
    const auto blast = [t](float at, float length) {
      const float u = (t - at) / length;
      return u > 0 && u < 1 ? std::sin(kPi * u) * (1 - u) : 0.0f;
    };
    // The first blast runs from 0 to 0.13 s and the second, a little weaker, from 0.17 to 0.47 s,
    // with a short gap between. These times count from the 0.12 s at which Paint starts.
    const float breath = blast(0, 0.13f) + 0.8f * blast(0.17f, 0.3f);
    const float noise = rng.Bipolar() * breath * (0.75f + 0.25f * SineAt(flutter.Advance(28)));
    return 0.6f * nose.Process(noise) + 0.4f * cavity.Process(noise);
  });
  return Finished(std::move(out));
}

Buffer Crash() {
  Rng rng(0x63726173u);
  Buffer out(Frames(1.6f));
  Thump(out, 0, 70, 35, 0.18f, 1.0f);
  OnePoleLowPass dull;
  dull.Set(2500);
  Paint(out, 0, 0.8f, [&](float t) {
    return 0.9f * dull.Process(rng.Bipolar()) * AttackDecay(t, 0.001f, 0.12f);
  });
  Burst(out, rng, 0.005f, 900, 2.0f, 0.05f, 1.2f);
  // The last piece starts by 0.63 s and rings for 0.15 s at most, so all the debris fits in the
  // buffer.
  Debris(out, rng, 0.03f, 45, 0.6f, 0.9f);
  return Finished(std::move(out));
}

Buffer Attack() {
  Rng rng(0x61746B21u);
  Buffer out(Frames(1.2f));
  // The horns sweep past: a band of noise that rises and falls in pitch as it swells.
  Biquad air;
  int sample = 0;
  Paint(out, 0, 0.6f, [&](float t) {
    const float u = t / 0.6f;
    // The filter is retuned every 32 samples to save the trigonometry on the others. BandPass sets
    // only coefficients, so the filter's history carries on through each change. The centre climbs
    // from 350 to 2550 Hz at 0.275 s and is back at 350 Hz by 0.55 s, where min holds it.
    if (sample++ % 32 == 0)
      air.BandPass(350 + 2200 * std::sin(kPi * std::min(1.0f, t / 0.55f)), 1.2f);
    const float swell = std::sin(kPi * u);
    return 0.7f * swell * swell * air.Process(rng.Bipolar());
  });
  const VoiceShape bellow{.seconds = 0.95f,
                          .pitch = 95,
                          .contour = {{0, 0.9f}, {0.2f, 1.25f}, {0.7f, 1.1f}, {1, 0.75f}},
                          .from = Vowel::Oo,
                          .to = Vowel::Ah,
                          .glideStart = 0.1f,
                          .glideEnd = 0.4f,
                          .tract = 0.72f,  // a big animal's long throat
                          .breath = 0.15f,
                          .rough = 1.0f,
                          .release = 0.3f};
  // Starting at 0.2 s, the 0.95 s bellow overlaps the end of the sweep and finishes just before
  // the buffer does.
  AddAt(out, Voice(bellow, rng), Frames(0.2f), 0.9f);
  return Finished(std::move(out));
}

Buffer GiftPick() {
  Rng rng(0x67696674u);
  Buffer out(Frames(0.8f));
  constexpr float kNotes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
  for (int k = 0; k < 5; ++k) {
    // Notes start 55 ms apart, so each sounds over the tail of those before it. The last starts at
    // 0.22 s and gets the longer decay; it is still ringing when the buffer ends, and the closing
    // fade of Finished stops it.
    Ping(out, 0.055f * static_cast<float>(k), MidiToHz(kNotes[k]), k == 4 ? 0.3f : 0.16f, 0.5f,
         {1.0f, 2.01f, 3.0f});
  }
  for (int k = 0; k < 14; ++k) {
    // With the single ratio 1 a ping is one plain sine, here a short sparkle over the notes.
    Ping(out, rng.Range(0.05f, 0.6f), rng.Range(4000.0f, 9000.0f), 0.03f, 0.12f, {1.0f});
  }
  return Finished(std::move(out));
}

Buffer Purchase() {
  Rng rng(0x63617368u);
  Buffer out(Frames(1.1f));
  // "Cha": the key and the drawer latch.
  Burst(out, rng, 0, 1800, 2.0f, 0.015f, 1.0f);
  Thump(out, 0, 140, 80, 0.04f, 0.5f);
  Burst(out, rng, 0.07f, 1200, 2.0f, 0.02f, 0.9f);
  // "Ching": the register's bell, then the coins in the drawer.
  Ping(out, 0.12f, 1318.5f, 0.7f, 0.9f, {1.0f, 2.76f, 5.4f});
  for (int k = 0; k < 6; ++k)
    Ping(out, rng.Range(0.2f, 0.5f), rng.Range(3000.0f, 5000.0f), 0.04f, 0.2f, {1.0f, 2.3f});
  return Finished(std::move(out));
}

Buffer Firework() {
  Rng rng(0x66697265u);
  Buffer out(Frames(2.8f));
  constexpr float kClimb = 0.75f, kBang = 0.8f;
  Phase whistle, wobble;
  Biquad hiss;
  hiss.HighPass(4000);
  Paint(out, 0, kClimb, [&](float t) {
    const float u = t / kClimb;
    // The whistle climbs from 900 to 2400 Hz, slowly at first because of the exponent, with a
    // wobble of 2 percent either way eight times a second.
    const float hz = (900 + 1500 * std::pow(u, 1.3f)) * (1 + 0.02f * SineAt(wobble.Advance(8)));
    // The level u is highest at the end of the climb, so the last 10 ms ramp down to keep the
    // whistle from stopping with a click. A pause of 0.05 s follows before the bang.
    const float fade = std::min(1.0f, (kClimb - t) / 0.01f);
    return 0.5f * u * fade * (SineAt(whistle.Advance(hz)) + 0.2f * hiss.Process(rng.Bipolar()));
  });
  OnePoleLowPass boom;
  boom.Set(1500);
  Paint(out, kBang, 1.5f, [&](float t) {
    return boom.Process(rng.Bipolar()) * AttackDecay(t, 0.001f, 0.25f) +
           0.6f * rng.Bipolar() * AttackDecay(t, 0.0002f, 0.01f);
  });
  Thump(out, kBang, 60, 30, 0.35f, 0.9f);
  // The crackle of the falling stars.
  Biquad crisp;
  crisp.HighPass(2000);
  for (int k = 0; k < 160; ++k) {
    // The exponent gathers the grains early: a draw of 0.5 gives 1.48 s, not the midpoint of 1.75
    // s. The latest start is 2.55 s, inside the 2.8 s buffer.
    const float at = 0.95f + 1.6f * std::pow(rng.Uniform(), 1.6f);
    const float level = rng.Range(0.2f, 0.7f) * std::exp(-(at - 0.95f) / 0.8f);
    const float length = rng.Range(0.001f, 0.003f);
    Paint(out, at, length * 4, [&](float t) {
      // All grains share one filter, whose state passes from grain to grain in the order they are
      // painted, not in order of time.
      return level * crisp.Process(rng.Bipolar() * AttackDecay(t, 0.0001f, length));
    });
  }
  return Finished(std::move(out));
}

Buffer Cry(bool female, int variant) {
  // Adding 16 for a female voice keeps the seeds of the two voices apart as long as variant stays
  // below 16.
  Rng rng(0x63727900u + static_cast<uint32_t>(variant) + (female ? 16u : 0u));
  // Shapes for a male voice; a female one is the same an octave-ish up with a shorter tract.
  VoiceShape s;
  // Variants past the last wrap round to the first shapes, though the seed still uses the full
  // number, so the noise differs.
  switch (variant % kCryVariants) {
    case 0:  // "ahh!"
      s = {.seconds = 0.75f,
           .contour = {{0, 1.3f}, {0.12f, 1.6f}, {0.5f, 1.35f}, {1, 0.9f}},
           .from = Vowel::Ah,
           .to = Vowel::Uh,
           .glideStart = 0.5f,
           .glideEnd = 1.0f};
      break;
    case 1:  // "ow!"
      s = {.seconds = 0.5f,
           .contour = {{0, 1.45f}, {0.2f, 1.7f}, {1, 1.0f}},
           .from = Vowel::Ah,
           .to = Vowel::Oo,
           .glideStart = 0.35f,
           .glideEnd = 0.85f};
      break;
    default:
      s = female ? VoiceShape{.seconds = 0.55f,  // "eek!"
                              .contour = {{0, 1.5f}, {0.15f, 1.85f}, {0.6f, 1.6f}, {1, 1.2f}},
                              .from = Vowel::Ae,
                              .to = Vowel::Ee,
                              .glideStart = 0.2f,
                              .glideEnd = 0.7f}
                 : VoiceShape{.seconds = 0.45f,  // "ugh!"
                              .contour = {{0, 1.25f}, {0.3f, 1.1f}, {1, 0.8f}},
                              .from = Vowel::Uh,
                              .to = Vowel::Aw,
                              .glideStart = 0.2f,
                              .glideEnd = 0.7f};
      break;
  }
  // Set after the switch because each case assigns a whole new VoiceShape, which would wipe out
  // values set earlier.
  s.pitch = female ? 220.0f : 120.0f;
  s.tract = female ? 1.17f : 1.0f;
  s.breath = 0.1f;
  s.rough = 0.25f;
  return Finished(Voice(s, rng));
}

}  // namespace hs::synth
