#pragma once
// The game's sounds, each built from its own fixed seed. Music is interleaved stereo; the
// effects are mono. Every buffer comes back finished: no DC, peak at kPeak.
#include "content/audio/internal/Dsp.h"

namespace hs::synth {

Buffer MenuMusic();
Buffer GameplayMusic();
Buffer LevelCompleteFanfare();

Buffer Click();
Buffer CoinsCounting();
Buffer CrowdLoop();
Buffer Hoofbeats();  // a bull's gallop, a mono loop
Buffer Cheer();
Buffer BullHit();
Buffer Crash();
Buffer Attack();
Buffer GiftPick();
Buffer Purchase();
Buffer Firework();

inline constexpr int kCryVariants = 3;
// `variant` in 0..kCryVariants-1: "ahh!", "ow!", and a third ("ugh!" for men, "eek!" for women).
Buffer Cry(bool female, int variant);

}  // namespace hs::synth
