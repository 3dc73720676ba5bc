#pragma once
// The hub's debug keys, read from the touch-control layer's keyboard: P completes the level
// (after a knock-down), O fails it, N presses play.
namespace hs {

enum class DebugKey { None, Complete, Fail, Play };

// The debug key that went down this frame; P wins over O, and O over N.
DebugKey DebugKeyDown();

}  // namespace hs
