#pragma once
// The two-bone inverse-kinematics solve: a limb of two rigid bones (upper arm and forearm, or
// thigh and shin) joined at a hinge, turned so that its end reaches a goal.
//
// All positions are world space, in metres. The bones keep their lengths. The limb bends in
// the plane through its root, the goal and the pole: the middle joint (elbow, knee) ends up
// on the pole's side of the line from the root to the goal. A goal further away than the two
// bones reach is met as nearly as it can be: the limb points straight at it, just short of
// fully stretched (a dead-straight limb has no bend plane left to keep); one closer than the
// difference of the bones is met at that distance.
#include "engine/core/Math.h"

namespace hs {

struct TwoBoneLimb {
  Vec3 root;  // shoulder or hip
  Vec3 mid;   // elbow or knee
  Vec3 end;   // wrist or ankle
};

struct TwoBoneSolution {
  Vec3 mid;  // where the middle joint goes
  Vec3 end;  // where the end goes (the goal, when it is within reach)
  // World-space turns that take the upper bone, and then the lower bone (already carried by
  // the upper one's turn), from their old directions to their new ones: apply them as
  // newRotation = turn * oldRotation.
  Quat upperTurn{1, 0, 0, 0};
  Quat lowerTurn{1, 0, 0, 0};
  bool reached = false;  // the end is at the goal
};

// Bones shorter than a millimetre give back the limb as it is, with identity turns.
TwoBoneSolution SolveTwoBone(const TwoBoneLimb& limb, Vec3 goal, Vec3 pole);

// The shortest turn that takes direction `from` to direction `to` (neither need be unit).
Quat TurnBetween(Vec3 from, Vec3 to);

}  // namespace hs
