#pragma once
// An animation controller: named bool, int, float and trigger parameters that the game sets,
// and a procedural pose that reads them. The models are built from primitives, so the pose
// moves parts (legs, arms, head, body) rather than skinned bones.
//
// Parameters read false / 0 until set. A trigger stays set until the pose consumes it (the
// head dip of "attack" does) or ResetTrigger clears it; without a pose it stays set.
//
// The pose, run in LateUpdate (after navigation has moved the object) at `speed` times the
// frame's scaled time:
//   Bull    legs swing by |"walk"| (a negative walk swings them backwards); "attack" dips the
//           head for `attackSeconds`; while "isIdle" is true the body breathes.
//   Person  legs and arms swing by the ground speed the object moved at this frame
//           (`runSpeed` is a full stride); while "dead" (`deadParameter`) is true the whole
//           figure (the Animator's own object, which holds every part) falls flat on its back
//           about its feet over `fallSeconds` and stays down; the body breathes when standing
//           still. While "InAir" is true the legs split and the arms reach up (a jump); while
//           the int "dancing" is 1, 2 or 3 one of three dances replaces the stride (arms waving
//           overhead, arms pumping with a twist of the hips, arms out with high kicks), the
//           whole model bouncing to the beat.
//   Lever   the body tips about its local z axis towards +leverDegrees while the int "state"
//           is 0 and towards -leverDegrees while it is 1, at leverRate degrees per second
//           (a seesaw plank: the state says which end goes down).
// Parts are captured in their rest pose at Start; disabling the Animator puts them back and
// leaves them there.
//
// The IK pass, after the pose: the goal weights are cleared, every other component on the
// Animator's object gets OnAnimatorIK(0) to set the goals it wants this frame, and each limb
// of `ikLimbs` whose goal has a position weight above 0 is turned by the two-bone solve
// (TwoBoneIk.h) so that its end moves that share of the way to the goal; a rotation weight
// turns the end towards the goal's rotation alike. A limb solved on one frame starts the next
// from its rest pose, so a goal that is let go of leaves the limb as the pose has it.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hs {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;

// A limb the IK pass can turn: three objects down one chain, each pivoting at its origin
// (upper arm, forearm, hand; or thigh, shin, foot). `bendHint` is the direction, in the
// Animator's object space, that the middle joint bends towards (knees forward, elbows out).
struct IKLimb {
  Ref<GameObject> upper;
  Ref<GameObject> lower;
  Ref<GameObject> end;
  Vec3 bendHint{0, 0, 1};
};

class Animator : public Component {
 public:
  enum class Rig { None, Bull, Person, Lever };

  Rig rig = Rig::None;
  float speed = 1;  // playback rate of the whole pose; 0 freezes it

  // Parts of the model, scene data. Each leg (and arm) swings about its local x axis; legs
  // in `legsB` swing opposite to those in `legsA`, arms opposite to the legs on their side.
  Ref<GameObject> body;
  Ref<GameObject> head;
  std::vector<Ref<GameObject>> legsA;
  std::vector<Ref<GameObject>> legsB;
  std::vector<Ref<GameObject>> armsA;
  std::vector<Ref<GameObject>> armsB;

  // Tuning.
  float strideDegrees = 35;  // leg swing at a full stride
  float strideRate = 9;      // radians of gait phase per second at a full stride
  float runSpeed = 8;        // m/s that make a full stride for a person
  float headDipDegrees = 30;
  float attackSeconds = 0.5f;
  float fallSeconds = 0.6f;
  float breathDepth = 0.02f;  // metres the body rises and sinks while idle
  std::string deadParameter = "dead";  // the person rig's bool that makes it fall
  float leverDegrees = 15;
  float leverRate = 30;  // degrees per second

  // Limbs for the IK pass, indexed by AvatarIKGoal; a limb with a missing part is never solved.
  std::array<IKLimb, kIKGoalCount> ikLimbs;
  float danceRate = 2.2f;     // beats per second of a dance

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;

  // IK goals, world space; meant to be set from OnAnimatorIK. Weights are clamped to 0..1.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

  // What the pose shows now, for inspection: 0..1 of the head dip, 0..1 of the fall, and the
  // lever's tilt in degrees.
  float headDip() const { return headDip_; }
  float fallAmount() const { return fall_; }
  float leverAngle() const { return lever_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Part {
    Ref<GameObject> object;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
    float sign = 1;
  };
  struct IKGoalState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct IKParts {
    Part upper, lower, end;
    bool solved = false;  // turned by the last IK pass
  };
  const IKGoalState& Goal(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }
  IKGoalState& Goal(AvatarIKGoal goal) { return goals_[static_cast<size_t>(goal)]; }
  void Capture();
  void Restore();
  void RestIKLimbs();
  void IKPass();
  void SolveLimb(size_t index);
  void PoseLever(float dt);
  // Consumes a set trigger: true when it was set.
  bool Consume(std::string_view name);
  float Gait(float dt);
  void Pose(float dt);
  static void Swing(const Part& part, float degrees);
  // Turns a part from its rest pose by Euler degrees (x forward swing, z sideways raise).
  static void Turn(const Part& part, Vec3 degrees);
  bool PoseJumpOrDance(float dt);

  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> triggers_;

  std::vector<Part> limbs_;
  size_t firstArm_ = 0;  // limbs_ holds the legs, then the arms
  Vec3 ownRest_{0};      // this object's local position, where a dance bounces from
  Part body_;
  Part head_;
  Quat restRotation_{1, 0, 0, 0};  // the Animator's own object, which the fall turns
  bool captured_ = false;
  Vec3 lastPosition_{0};
  float phase_ = 0;
  float clock_ = 0;
  float attackTime_ = -1;  // seconds into the head dip; negative when none runs
  float headDip_ = 0;
  float fall_ = 0;
  float lever_ = 0;
  std::array<IKGoalState, kIKGoalCount> goals_;
  std::array<IKParts, kIKGoalCount> ikParts_;
  bool hasIK_ = false;
  float dance_ = 0;     // beats into the present dance
  bool posed_ = false;  // a jump or dance moved this object or the parts last frame
};

}  // namespace hs
