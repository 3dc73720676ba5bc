/*
 * Sends a fixed heavy pulse either to an installed handler or, without one, to each game
 * controller SDL can see. The default path first drops unplugged pads, then opens new ones as it
 * meets them and keeps them open between pulses.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace hs::Haptics {

namespace {

constexpr Rumble kHeavyImpact{1.0f, 0.8f, 150};

// Pads this module opened; kept open because closing a pad stops its rumble.
std::vector<SDL_GameController*>& OpenedPads() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}

SDL_GameController* PadAt(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad that is already open is reused and not recorded, so ForgetDetachedPads closes only
  // handles opened here.
  if (SDL_GameController* open = SDL_GameControllerFromInstanceID(id)) return open;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad) OpenedPads().push_back(pad);
  return pad;
}

void ForgetDetachedPads() {
  auto& pads = OpenedPads();
  std::erase_if(pads, [](SDL_GameController* pad) {
    if (SDL_GameControllerGetAttached(pad)) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
}

Uint16 Strength(float v) {
  // Scales to SDL's 16-bit range, so 0.8 gives 52428; without the clamp, larger values would not
  // fit the cast.
  return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF);
}

bool RumbleSdlPads(const Rumble& r) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
  ForgetDetachedPads();
  bool rumbled = false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = PadAt(i);
    // SDL returns 0 on success, and one rumbling pad is enough for true.
    if (pad && SDL_GameControllerRumble(pad, Strength(r.lowFrequency), Strength(r.highFrequency),
                                        static_cast<Uint32>(r.milliseconds)) == 0) {
      rumbled = true;
    }
  }
  return rumbled;
}

RumbleHandler& Handler() {
  static RumbleHandler handler;
  return handler;
}

}  // namespace

bool HeavyImpact() {
  const RumbleHandler& handler = Handler();
  return handler ? handler(kHeavyImpact) : RumbleSdlPads(kHeavyImpact);
}

void SetRumbleHandler(RumbleHandler handler) {
  Handler() = std::move(handler);
}

}  // namespace hs::Haptics
