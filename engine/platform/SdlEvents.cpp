#include "engine/platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include <vector>

namespace hs::SdlEvents {
namespace {
struct Subscriber {
  int token;
  Handler handler;
};
struct Hub {
  std::vector<Subscriber> subscribers;
  int nextToken = 1;
  uint64_t lastPumpedFrame = UINT64_MAX;
};
Hub& TheHub() {
  static Hub hub;
  return hub;
}
}  // namespace

int Subscribe(Handler handler) {
  Hub& hub = TheHub();
  const int token = hub.nextToken++;
  hub.subscribers.push_back({token, std::move(handler)});
  return token;
}

void Unsubscribe(int token) {
  std::erase_if(TheHub().subscribers, [&](const Subscriber& s) { return s.token == token; });
}

void Dispatch(const SDL_Event& event) {
  // A handler may subscribe or unsubscribe while being called: walk a copy.
  const std::vector<Subscriber> current = TheHub().subscribers;
  for (const Subscriber& s : current) s.handler(event);
}

void Pump() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

void PumpForFrame(uint64_t frame) {
  Hub& hub = TheHub();
  if (hub.lastPumpedFrame == frame) return;
  hub.lastPumpedFrame = frame;
  Pump();
}

}  // namespace hs::SdlEvents
