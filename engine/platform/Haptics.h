#pragma once
// The device's haptic pulses. On the desktop that is a gamepad's rumble motors, if a gamepad
// is connected; with none, a pulse does nothing.
#include <functional>

namespace hs::Haptics {

struct Rumble {
  float lowFrequency;   // 0..1, the heavy motor
  float highFrequency;  // 0..1, the light motor
  int milliseconds;
};

// The pulse of a hard hit. True when some device rumbled.
bool HeavyImpact();

// Who drives the motors. The default opens SDL game controllers itself (when SDL's game
// controller subsystem is up); the input module can route pulses to the pads it owns.
// A handler answers whether any device rumbled. An empty handler restores the default.
using RumbleHandler = std::function<bool(const Rumble&)>;
void SetRumbleHandler(RumbleHandler handler);

}  // namespace hs::Haptics
