#pragma once
// Frames for tests whose answer comes from another thread: steps the world until `done` holds.
// The wall-clock limit only keeps a broken build from hanging; nothing is timed by it.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"

namespace hs::test {

inline bool PumpUntil(World& world, const std::function<bool()>& done, int limitSeconds = 30) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    world.Step(world.frameTime);
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// Waits without stepping the world (for what happens off the main thread).
inline bool WaitFor(const std::function<bool()>& done, int limitSeconds = 30) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  while (!done() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace hs::test
