#pragma once
// Clips everything drawn below this object (and pointers aimed there) to its rectangle's
// screen box. A ScrollRect's viewport clips without one.
#include "engine/core/Component.h"

namespace hs {

class RectMask2D : public Component {};

}  // namespace hs
