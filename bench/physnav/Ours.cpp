/*
 * Builds the reference level from game objects and components, so that a single world step drives
 * its physics, triggers, crowd and moving targets. The constructor places the solids, triggers,
 * crates, player and agents, then builds the navigation mesh and gives the agents their first
 * destinations. After that the small components here work through their callbacks, while the
 * level's own methods read results back from the objects. Crate movement is measured from
 * positions saved by MarkCratesSettled, so that call has to come first.
 */
#include "bench/physnav/Ours.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace physnav {
using namespace hs;

namespace {

// Each trigger gets its own counter, but all of them add to the one int they hold by reference.
class TriggerCounter final : public Component {
 public:
  explicit TriggerCounter(int& count) : count_(count) {}
  void OnTriggerEnter(Collider&) override { ++count_; }

 private:
  int& count_;
};

// Follows its target around its circle, looking it up again on its turn.
class Chase final : public Component {
 public:
  Chase(const Chaser& plan, int index) : plan_(plan), index_(index) {}
  void Start() override { agent_ = gameObject().GetComponent<NavAgent>(); }
  void Update() override {
    // Agent 3 is due at steps 22, 47 and so on, since (22 + 3) % 25 == 0; at step 22 it asks for
    // the target's place at 0.44 s.
    const uint64_t step = World::Current().clock.stepCount;
    if (RepathDue(index_, step)) agent_->SetDestination(plan_.TargetAt(step * double(kStep)));
  }
  // Relies on agent_, which Start fills in, so it must not be called earlier.
  void Aim() { agent_->SetDestination(plan_.TargetAt(0)); }

 private:
  Chaser plan_;
  int index_;
  NavAgent* agent_ = nullptr;
};

class CirclingPlayer final : public Component {
 public:
  void Start() override { body_ = gameObject().GetComponent<Rigidbody>(); }
  // Recomputed from the current position, so a push is corrected: at radius 18 the outward part is
  // (16 - 18) * 2 = -4 m/s.
  void FixedUpdate() override { body_->SetHorizontalVelocity(PlayerVelocity(body_->position())); }

 private:
  Rigidbody* body_ = nullptr;
};

GameObject& Solid(const char* name, const Box& box, bool walkable) {
  GameObject& o = CreateGameObject(name);
  o.transform().SetPosition(box.center);
  o.AddComponent<BoxCollider>(box.size);
  o.AddComponent<NavMeshSource>(box.size, walkable);
  return o;
}

}  // namespace

OursLevel::OursLevel(const Level& level, const std::filesystem::path& navCache) {
  NavMeshSystem& nav = world_.GetSystem<NavMeshSystem>();
  nav.SetCacheFolder(navCache);
  Solid("floor", level.floor, true);
  for (const Box& b : level.obstacles) Solid("obstacle", b, false);

  for (const Box& t : level.triggers) {
    GameObject& o = CreateGameObject("trigger");
    o.transform().SetPosition(t.center);
    o.AddComponent<BoxCollider>(t.size).SetIsTrigger(true);
    o.AddComponent<TriggerCounter>(triggerEnters_);
  }
  for (const Crate& c : level.crates) {
    GameObject& o = CreateGameObject("crate");
    o.transform().SetPosition(c.position);
    o.transform().SetEulerAngles(Vec3(0, c.yawDegrees, 0));
    o.AddComponent<BoxCollider>(Vec3(kCrateSide));
    o.AddComponent<Rigidbody>(kCrateMass);
    crates_.push_back(&o);
  }
  {
    GameObject& o = CreateGameObject("player");
    o.transform().SetPosition(level.playerStart);
    o.AddComponent<CapsuleCollider>(kAgentRadius, kAgentHeight);
    // Without this the upright capsule could tip over when it hits crates.
    o.AddComponent<Rigidbody>(kPlayerMass).SetConstraints(RigidbodyConstraints::FreezeRotation);
    o.AddComponent<CirclingPlayer>();
  }
  for (size_t i = 0; i < level.agents.size(); ++i) {
    GameObject& o = CreateGameObject("agent");
    o.transform().SetPosition(level.agents[i].start);
    o.AddComponent<Rigidbody>().SetKinematic(true);
    // The agent's origin is at its feet, so the capsule's centre is raised by 0.9 m; the player's
    // origin is already its centre.
    o.AddComponent<CapsuleCollider>(kAgentRadius, kAgentHeight, Vec3(0, kAgentHeight * 0.5f, 0));
    NavAgent& agent = o.AddComponent<NavAgent>();
    agent.radius = kAgentRadius;
    agent.height = kAgentHeight;
    o.AddComponent<Chase>(level.agents[i], static_cast<int>(i));
    agents_.push_back(&o);
  }
  // The order matters: the mesh needs the solids above, and Aim needs the agent pointers set by
  // Start during the zero-length step.
  nav.Rebuild();
  world_.Step(0);  // starts every component
  for (GameObject* a : agents_) a->GetComponent<Chase>()->Aim();
}

int OursLevel::agentsOnMesh() const {
  int n = 0;
  for (GameObject* a : agents_) n += a->GetComponent<NavAgent>()->isOnNavMesh() ? 1 : 0;
  return n;
}

void OursLevel::MarkCratesSettled() {
  settled_.clear();
  for (GameObject* c : crates_) settled_.push_back(c->transform().position());
}

int OursLevel::cratesMoved() const {
  int n = 0;
  // Before any MarkCratesSettled call settled_ is empty, so the result is 0.
  for (size_t i = 0; i < crates_.size() && i < settled_.size(); ++i) {
    n += glm::distance(crates_[i]->transform().position(), settled_[i]) > 0.5f ? 1 : 0;
  }
  return n;
}

int OursLevel::cratesAsleep() const {
  int n = 0;
  for (GameObject* c : crates_) n += c->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
  return n;
}

}  // namespace physnav
