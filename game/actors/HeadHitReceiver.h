#pragma once
// Something that reacts on its own when a bull's head strikes it: a seesaw rider's IK
// controller lets go of the plank and goes limp. The bull calls Hit and then throws the rider.
//
// Implemented by a component next to the struck object; the bull finds it by this interface,
// so the rider's controller and the bull need not know each other's classes.
namespace hs {

class HeadHitReceiver {
 public:
  virtual ~HeadHitReceiver() = default;
  virtual void Hit() = 0;
  // Struck already: a rider has several colliders (its body, the one it runs with), and two
  // of them can meet the head in one step; only the first strike counts.
  virtual bool struck() const = 0;
};

}  // namespace hs
