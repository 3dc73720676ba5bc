#pragma once
// The seesaw set piece: four seesaws on the stadium's sand, each a long plank tipping on a
// red and white drum with a rider at each end, built as its own arena root ("SeesawEnv")
// that the seesaw levels show together with the stadium.
//
// Seesaw k stands at kPivots[k]; its plank runs along world x, rider 2k at its -x end and
// rider 2k+1 at its +x end, facing each other. The tree:
//   SeesawEnv                SeesawHandler
//     Seesaw<k>              the stand's place
//       Plank<k>             the rotator (turns about its local z); Animator, lever rig
//         Rider<i>           the rider (see BuildRider), sitting on the plank
//         Grip<i>L/R, Peg<i>L/R   the IK markers its hands and feet hold
//         Label<i>           camera-facing sign: "1A", "1B", "2A", ...
//     ApproachPoints/Approach<i>   where a computer bull goes for rider i (under its seat)
//     Viewpoints/Viewpoint<i>      the camera for rider i
//     FollowPos1, FollowPos2       the follow view's camera stops
//     Escape/Escape<i>A, Escape<i>B  rider i's escape route (point1, point2)
// Everything but the riders is built in world positions of the stadium (ArenaLayout.h).
#include <string>
#include <vector>

#include "content/art/Civilians.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs::art {

namespace SeesawLayout {
inline constexpr int kSeesaws = 4;
inline constexpr int kRiders = 2 * kSeesaws;
inline constexpr Vec3 kPivots[kSeesaws] = {{-6, 0, 4}, {6, 0, 4}, {-6, 0, 15}, {6, 0, 15}};
// The pivot's height, the plank's half length and how far from the pivot a rider sits: the
// raised end lifts its rider over a bull's head, the lowered one brings it within reach.
inline constexpr float kPivotHeight = 1.2f;
inline constexpr float kHalfLength = 4.3f;
inline constexpr float kSeatOffset = 4.0f;
inline constexpr float kTiltDegrees = 15;
inline constexpr float kPlankThickness = 0.14f;
inline constexpr char kEnv[] = "SeesawEnv";
// Level 0 teaches on the first seesaw alone.
inline constexpr float kBullStartZ = -12;
// Which end a rider sits at: -1 for the -x end (even riders), +1 for the +x end.
inline constexpr float EndSign(int rider) { return rider % 2 == 0 ? -1.0f : 1.0f; }
// World position of rider i's seat with the plank level.
Vec3 SeatPosition(int rider);
}  // namespace SeesawLayout

struct SeesawArena {
  GameObject* root = nullptr;  // "SeesawEnv", with its SeesawHandler
};

// Builds the set piece, riders included (the same eight in every level).
SeesawArena BuildSeesawArena(Transform* parent = nullptr);

// A rider's tree, sitting at its root (the hips), facing +z:
//   <root>     tag "Seesaw", layer Human; Rigidbody (held still), BoxCollider (body),
//              SphereCollider trigger (a bull's approach), NavAgent (off), Animator (person rig
//              falling on "isDead", with IK limbs), AnimatorIK
//     Figure   everything that shows; breathes, and falls flat when struck
//       Torso Head, UpperArmL/R > ForeArmL/R > HandL/R, ThighL/R > ShinL/R > FootL/R
//     Arrow    a bobbing pointer over the head (hidden)
//     RunCollider  the extra body shown while it runs (hidden), tag "Seesaw"
GameObject& BuildRider(const std::string& name, Transform& parent, const CivilianLook& look);

}  // namespace hs::art
