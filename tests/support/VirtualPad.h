#pragma once
// A virtual game controller plugged in through SDL, seen by the game as a real one.
#include <SDL.h>

namespace hs::test {

// The pad's device index, or -1 (SDL_GetError says why).
inline int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace hs::test
