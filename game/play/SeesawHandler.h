#pragma once
// The seesaw set piece inside the stadium: up to four planks on pivots with a rider at each
// end. Rider i sits on seesaw i / 2 at end i % 2 (end 0 on the plank's -x side, end 1 on +x).
//
// What it holds is scene data, built with the arena: the riders, the planks (`rotaotrs`), a
// label per rider position that it turns to face the camera every frame, the approach points
// a computer bull goes to for each rider (children of `waypoints`, in rider order), the
// camera viewpoint for each rider (children of `baseTransform`), the two camera stops of the
// bull side's follow view, and one animation controller per plank whose int "state" says
// which end goes down (0: end 0, 1: end 1). On the bull side the planks tilt only through
// those controllers (PlayAnim); on the human side the level turns the planks itself and the
// controllers stay off.
//
// The debug key Z (with the debug keys on) starts a demo that tilts a random plank every five
// seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace hs {

class Animator;

class SeesawHandler : public Component {
 public:
  static inline Ref<SeesawHandler> instance;

  std::vector<Ref<GameObject>> players;   // the riders, each with its rider controller
  std::vector<Ref<GameObject>> rotaotrs;  // the planks, one per seesaw
  std::vector<Ref<GameObject>> texts;     // a label per rider position
  Ref<GameObject> waypoints;              // child i: where a bull goes to attack rider i
  Ref<GameObject> baseTransform;          // child i: the camera viewpoint for rider i
  Ref<GameObject> lookAtTarget;           // what the labels face; the bull camera from start
  std::vector<Ref<Animator>> rotatorAnimators;  // one per plank, int "state"
  RoutineHandle controlSeesawAnimsRoutine;
  Ref<GameObject> followPos1;  // follow view stop when rider 0 was struck
  Ref<GameObject> followPos2;  // ... when any other rider was
  int lastState = 0;           // the demo's last rider

  static constexpr float kDemoStepSeconds = 1;
  static constexpr int kDemoSteps = 5;

  // Tips rider i's plank so that rider i's end goes down.
  void PlayAnim(int i);
  Routine ControlSeesawAnims();

  // A rider index drawn uniformly from 0..count-1, never `previous` while there is another
  // to draw; with fewer than two riders the only one there is (0).
  static int DrawOther(int count, int previous);

  // Child i of `waypoints` / `baseTransform`; null when there is none.
  GameObject* ApproachPoint(int i) const;
  GameObject* Viewpoint(int i) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FaceLabels();
};

}  // namespace hs
