#pragma once
// Tags, animation parameter names, text fragments and the shared waits.
//
// Every member is a compile-time constant, so the holder is complete before any code runs and
// nothing can write it. The waits are single shared descriptors: a routine that waits one
// second awaits `StaticObjects::waitOneSecond` itself, which allocates nothing. They run on
// scaled time, so they stretch at time scale 0.5 and never end while it is 0.
#include "engine/core/Routine.h"
#include "engine/core/Tag.h"

namespace hs {

struct StaticObjects {
  // Tags by which colliders recognise each other.
  static constexpr Tag Player{"Player"};
  static constexpr Tag Gift{"Gift"};
  static constexpr Tag Human{"Human"};
  static constexpr Tag Head{"Head"};
  static constexpr Tag Exploder{"Exploder"};
  static constexpr Tag Seesaw{"Seesaw"};
  static constexpr Tag AIBull{"AIBull"};
  static constexpr Tag Checkpoint{"Checkpoint"};
  static constexpr Tag PathTrigger{"PathTrigger"};
  static constexpr Tag FailPoint{"FailPoint"};

  // Bull animation parameters: a bool, a trigger and a float.
  static constexpr const char isIdle[] = "isIdle";
  static constexpr const char attack[] = "attack";
  static constexpr const char walk[] = "walk";

  // Text fragments (the blanks are part of them).
  static constexpr const char nextRefillText[] = "Next Refill In  ";
  static constexpr const char colonText[] = " : ";
  static constexpr const char percentage[] = " %";

  // Shared waits.
  static constexpr WaitSeconds waitOneSecond{1.0f};
  static constexpr WaitSeconds waitHalfSecond{0.5f};
  static constexpr WaitSeconds wait_01Seconds{0.01f};
  static constexpr WaitPhysicsStep waitPhysicsStep{};
};

}  // namespace hs
