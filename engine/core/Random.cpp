#include "engine/core/Random.h"

#include <random>

namespace hs::Random {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}
}  // namespace

void InitState(uint32_t seed) { Engine().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Range(float min, float max) {
  if (max <= min) return min;
  // Draw on [0, 1] inclusive, then scale, so that both ends can come up.
  const double u = static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (max - min) * u);
}

float Value() { return Range(0.0f, 1.0f); }
}  // namespace hs::Random
