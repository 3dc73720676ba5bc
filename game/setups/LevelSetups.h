#pragma once
// The game's level set-ups, one per arena and side, registered with the hub's table
// (ModeSetup.h). The scene that holds the hub calls this when it registers itself; calling
// it again is harmless.
namespace hs {

void RegisterLevelSetups();

}  // namespace hs
