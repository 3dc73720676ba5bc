#pragma once
// One seedable random engine for the whole game (`--seed`; tests fix it).
#include <cstdint>

namespace hs::Random {
void InitState(uint32_t seed);
// Whole numbers in [min, max): the upper bound is excluded. Returns min when max <= min.
int Range(int min, int max);
// Floats in [min, max], both bounds included.
float Range(float min, float max);
// A float in [0, 1].
float Value();
}  // namespace hs::Random
