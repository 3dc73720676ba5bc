#pragma once
// The hub's debug keys, read from the touch-control layer's keyboard: P completes the level
// (after a knock-down), O fails it, N presses play. They win any level for its full reward, so
// they are off unless the command line asks for them (--debug-keys).
namespace hs {

enum class DebugKey { None, Complete, Fail, Play };

// The debug key that went down this frame; P wins over O, and O over N. None while the keys
// are off.
DebugKey DebugKeyDown();

// Process-wide; off at start.
void SetDebugKeysEnabled(bool enabled);
bool DebugKeysEnabled();

}  // namespace hs
