#include "engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace hs {
namespace {
constexpr float kShortestBone = 1e-3f;
// How far short of straight (or of folded shut) the limb stops, as a share of its length.
constexpr float kStraightMargin = 1e-4f;
constexpr float kReachedDistance = 1e-3f;

// Any unit vector at right angles to the unit vector `v`.
Vec3 AnyPerpendicular(Vec3 v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? kRight : kUp;
  return glm::normalize(glm::cross(v, other));
}

// The part of `v` at right angles to the unit vector `axis`, normalised; zero when none.
Vec3 Across(Vec3 v, Vec3 axis) {
  const Vec3 across = v - axis * glm::dot(v, axis);
  const float length = glm::length(across);
  return length > 1e-6f ? across / length : Vec3(0);
}
}  // namespace

Quat TurnBetween(Vec3 from, Vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return Quat(1, 0, 0, 0);
  const Vec3 a = from / lf, b = to / lt;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  if (cosine > 1 - 1e-7f) return Quat(1, 0, 0, 0);
  if (cosine < -1 + 1e-7f) return glm::angleAxis(3.14159265f, AnyPerpendicular(a));
  return glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(a, b)));
}

TwoBoneSolution SolveTwoBone(const TwoBoneLimb& limb, Vec3 goal, Vec3 pole) {
  TwoBoneSolution out;
  out.mid = limb.mid;
  out.end = limb.end;
  const float upper = glm::distance(limb.root, limb.mid);
  const float lower = glm::distance(limb.mid, limb.end);
  if (upper < kShortestBone || lower < kShortestBone) return out;

  const Vec3 toGoal = goal - limb.root;
  const float distance = glm::length(toGoal);
  Vec3 along;
  if (distance > 1e-6f) {
    along = toGoal / distance;
  } else {
    // The goal sits on the root: any direction reaches it equally badly; keep the limb's.
    const Vec3 current = limb.end - limb.root;
    along = glm::length(current) > 1e-6f ? glm::normalize(current) : -kUp;
  }
  const float length = upper + lower;
  const float reach = std::clamp(distance, std::abs(upper - lower) + kStraightMargin * length,
                                 length * (1 - kStraightMargin));

  // The bend plane: the pole's side, else the side the elbow is on now, else any side.
  Vec3 bend = Across(pole - limb.root, along);
  if (bend == Vec3(0)) bend = Across(limb.mid - limb.root, along);
  if (bend == Vec3(0)) bend = AnyPerpendicular(along);

  // Law of cosines: the angle at the root between the goal line and the upper bone.
  const float cosine =
      std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
  const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  out.mid = limb.root + along * (upper * cosine) + bend * (upper * sine);
  out.end = limb.root + along * reach;

  out.upperTurn = TurnBetween(limb.mid - limb.root, out.mid - limb.root);
  const Vec3 carriedLower = out.upperTurn * (limb.end - limb.mid);
  out.lowerTurn = TurnBetween(carriedLower, out.end - out.mid);
  out.reached = glm::distance(out.end, goal) < kReachedDistance;
  return out;
}

}  // namespace hs
