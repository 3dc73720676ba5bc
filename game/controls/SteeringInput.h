#pragma once
// The direction that steers the player's bull, one per world: x sideways (right positive),
// z forward (up the screen positive), y always 0.
//
// Its sources, in this order; the first that applies gives the direction:
//   1. an on-screen stick held by a pointer: where the pointer holds it;
//   2. while a stick is shown and no pointer holds one: the keys and the pad, through the
//      touch controls' "Horizontal" and "Vertical" axes (A/D or arrows, W/S or arrows, the
//      left stick), limited to length 1;
//   3. otherwise the direction last written (by a stick, or by `Set`), zero after `Clear`.
//      So a hidden stick writes nothing, and a direction cleared at a level's end stays zero.
//
// The direction is worked out when it is read, from inputs that are settled before any
// component updates: pointer handlers run while the frame's events are applied, and the
// touch controls work out their axes right after. A stick touched, a key pressed or a pad
// moved in frame N therefore steers in frame N, whichever of the stick and its readers was
// enabled first.
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace hs {

class SteeringInput : public WorldSystem {
 public:
  static SteeringInput& Current() { return World::Current().GetSystem<SteeringInput>(); }

  Vec3 Direction() const;
  // Whether a pointer holds a stick now.
  bool IsHeld() const { return held_; }

  // --- the on-screen stick's side ---
  // A pointer holds a stick at `direction` (limited to length 1).
  void Hold(Vec3 direction);
  // The pointer let go: back to zero.
  void Release();
  // A stick came on screen: it starts idle, and the keys and pad steer through it.
  void StickShown();
  // A stick went: it can no longer be held (it gets no pointer up), and the keys and pad
  // stop steering once no stick is shown. The direction it held stays until cleared.
  void StickHidden();

  // A direction from something other than a device, e.g. a script; as the stick's, it gives
  // way to the keys while a free stick is shown.
  void Set(Vec3 direction);
  // Stops steering: zero, nothing held.
  void Clear();

 private:
  Vec3 direction_{0};
  bool held_ = false;
  int shownSticks_ = 0;
};

}  // namespace hs
