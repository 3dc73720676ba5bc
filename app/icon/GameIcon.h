#pragma once
// The game's icon, drawn from code at any size: a bull's head with white horns on a round
// red badge. The build writes it out at the desktop's icon sizes, and the window wears it.
#include "engine/draw/Image.h"

namespace hs {

// A square RGBA picture `size` pixels wide, transparent outside the badge.
Image GameIcon(int size);

}  // namespace hs
