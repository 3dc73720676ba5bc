#pragma once
// The one place SDL events are pumped. Every module that wants raw SDL events (the window,
// input, the UI's text entry) subscribes here instead of polling SDL itself, so no module
// swallows another's events.
//
// Pumping happens once per frame: whoever needs events first in a frame calls
// PumpForFrame(Time::frameCount()) at the start of its EarlyFrame; later calls in the same frame
// do nothing. Subscribers are called on the main thread, in subscription order.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>

namespace hs::SdlEvents {

using Handler = std::function<void(const SDL_Event&)>;

// Returns a token for Unsubscribe (never 0).
int Subscribe(Handler handler);
void Unsubscribe(int token);

// Polls every pending SDL event and hands each to the subscribers. Does nothing while SDL's
// event subsystem is not initialised (headless runs).
void Pump();
// Pump(), at most once for a given frame number.
void PumpForFrame(uint64_t frame);
// Hands one event to the subscribers as if it had been polled (tests, replays).
void Dispatch(const SDL_Event& event);

}  // namespace hs::SdlEvents
