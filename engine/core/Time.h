#pragma once
// The frame's clock, read from the current World.
#include <cstdint>

namespace hs::Time {
// Scaled seconds of this frame; inside FixedUpdate and physics steps, the fixed step.
float deltaTime();
float unscaledDeltaTime();
// Scaled seconds since the world began (at the start of this frame, or of this physics step).
double time();
double unscaledTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
// 0 freezes scaled time: no physics steps, no timed waits, no delayed calls.
void SetTimeScale(float scale);
uint64_t frameCount();
bool inFixedStep();
}  // namespace hs::Time
