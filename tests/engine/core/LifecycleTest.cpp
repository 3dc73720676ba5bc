/*
 * Pins down when components receive their hooks and when objects really go away. Recorders append
 * to one shared list as the world runs frames, and the tests compare that list with an exact
 * sequence, so a swapped, missing or extra call fails. Several tests empty the list midway to look
 * at a single phase. Frame time matters to these sequences, because it decides whether a frame
 * contains a physics step and with it a FixedUpdate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

std::vector<std::string> gEvents;

// Writes every hook it receives to gEvents as "name:Hook".
class Recorder : public Component {
 public:
  explicit Recorder(std::string id = "") : id_(std::move(id)) {}
  std::string id_;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  // The name is looked up at the time of the call, unless an id was given to the constructor.
  void Log(const char* hook) {
    gEvents.push_back((id_.empty() ? gameObject().name() : id_) + ":" + hook);
  }
};

class LifecycleTest : public test::WorldTest {
 protected:
  // GoogleTest builds a new fixture for each test, so events of an earlier test never leak into
  // the next, although the list is global.
  LifecycleTest() { gEvents.clear(); }
};

TEST_F(LifecycleTest, OrderOfAFirstFrameAndDestruction) {
  world.frameTime = 0.02f;  // exactly one physics step per frame
  GameObject& a = CreateGameObject("a");
  a.AddComponent<Recorder>();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  world.RunFrames(1);
  Destroy(a);
  EXPECT_EQ(gEvents.size(), 6u);  // destruction waits for the end of the frame
  // ...and an object on its way out gets no further per-frame calls.
  world.RunFrames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{
                         "a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update",
                         "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

// Creates a new recorder object from its first Update, and destroys a sibling as it runs.
class Spawner : public Component {
 public:
  // May stay unset; Update checks it before destroying anything.
  Ref<GameObject> victim;
  bool spawned = false;
  void Update() override {
    gEvents.push_back("spawner:Update");
    if (!spawned) {
      // Limits the spawning to the first Update. Otherwise a new object would appear each frame.
      spawned = true;
      CreateGameObject("late").AddComponent<Recorder>();
      if (victim) Destroy(*victim);
    }
  }
};

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringUpdate) {
  world.frameTime = 0.01f;  // two frames per physics step: keeps FixedUpdate out of the picture
  GameObject& s = CreateGameObject("spawner");
  auto& spawner = s.AddComponent<Spawner>();
  GameObject& v = CreateGameObject("victim");
  v.AddComponent<Recorder>();
  spawner.victim = v;
  // Drops the Awake and OnEnable that the victim logged when its recorder was added.
  gEvents.clear();
  world.RunFrames(1);
  // The victim was created after the spawner, so the spawner's Destroy reaches it before its
  // Update; the object made during Update is awoken at once and starts next frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"victim:Start", "spawner:Update", "late:Awake",
                                               "late:OnEnable", "victim:OnDisable",
                                               "victim:OnDestroy"}));
  gEvents.clear();
  world.RunFrames(1);
  // The second frame of 0.01 completes the 0.02 physics step, so FixedUpdate shows up here. Start
  // still comes before it.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"late:Start", "late:FixedUpdate",
                                               "spawner:Update", "late:Update",
                                               "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatedParentSilencesChildrenAndInactiveObjectsWakeLate) {
  GameObject& parent = CreateGameObject("parent");
  GameObject& child = CreateGameObject("child", &parent.transform());
  parent.SetActive(false);
  child.AddComponent<Recorder>();
  EXPECT_TRUE(gEvents.empty()) << "an inactive object is not awoken";
  // The child's own flag stays on; it is inactive because its parent is.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  world.RunFrames(2);
  EXPECT_TRUE(gEvents.empty());
  // Awake was held back, not lost: it arrives now, ahead of OnEnable and without waiting for a
  // frame.
  parent.SetActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
  world.RunFrames(1);
  gEvents.clear();
  parent.SetActive(false);
  world.RunFrames(3);
  // Three frames pass, yet OnDisable is the sole event: there are no further updates, and no
  // OnDestroy because nothing is destroyed.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"child:OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  world.frameTime = 0.02f;
  GameObject& o = CreateGameObject("o");
  auto& r = o.AddComponent<Recorder>();
  // Adding the component has already run Awake and OnEnable, but Start waits for a frame and so is
  // still due.
  r.SetEnabled(false);
  world.RunFrames(3);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:OnDisable"}));
  gEvents.clear();
  r.SetEnabled(true);
  world.RunFrames(1);
  // The late Start follows OnEnable and precedes the first updates. Awake does not run again.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"o:OnEnable", "o:Start", "o:FixedUpdate",
                                               "o:Update", "o:LateUpdate"}));
}

TEST_F(LifecycleTest, PrefabTreeIsAwokenAfterItIsBuilt) {
  struct Probe : Component {
    int configured = 0;
    // Starts at -1 so that an Awake that never ran can be told from one that saw the default 0.
    int seenAtAwake = -1;
    void Awake() override { seenAtAwake = configured; }
  };
  Prefab prefab("crate", [](GameObject& root) {
    // On an active object outside a prefab, AddComponent runs Awake at once, and the probe would
    // see 0. Here waking waits until the builder has returned, so it sees 7.
    root.AddComponent<Probe>().configured = 7;
    GameObject& lid = CreateGameObject("lid", &root.transform());
    lid.AddComponent<Recorder>("lid");
  });
  GameObject& made = Instantiate(prefab, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  EXPECT_EQ(made.GetComponent<Probe>()->seenAtAwake, 7) << "fields set by the builder precede Awake";
  EXPECT_EQ(gEvents, (std::vector<std::string>{"lid:Awake", "lid:OnEnable"}));
  // The lid has no offset of its own, so its world position is the one given for the root.
  EXPECT_EQ(made.transform().Find("lid")->position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, RefsEmptyAfterDestroyAndSlotReuseIsDetected) {
  GameObject& a = CreateGameObject("a");
  auto& r = a.AddComponent<Recorder>();
  Ref<GameObject> ra = a;
  Ref<Recorder> rr = r;
  // A destroyed object stays reachable through its Refs until the frame ends, so code that must
  // ignore it has to ask IsDestroying().
  Destroy(a);
  EXPECT_TRUE(ra) << "destruction happens at the end of the frame";
  EXPECT_TRUE(ra->IsDestroying());
  world.RunFrames(1);
  EXPECT_FALSE(ra);
  // The component's Ref empties together with that of its object.
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.Get(), nullptr);
  // A new object may take the freed slot; the old handle must not see it.
  GameObject& b = CreateGameObject("b");
  EXPECT_FALSE(ra);
  EXPECT_EQ(Ref<GameObject>(b)->name(), "b");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsOnScaledTime) {
  GameObject& a = CreateGameObject("a");
  Ref<GameObject> ra = a;
  // The delay counts scaled time: 0.4 seconds pass, then two seconds at scale 0 add nothing, then
  // 0.2 more make 0.6 and cross the 0.5 limit.
  Destroy(a, 0.5f);
  world.RunSeconds(0.4f);
  EXPECT_TRUE(ra);
  Time::SetTimeScale(0);
  world.RunSeconds(2);
  EXPECT_TRUE(ra);
  // Needed for the countdown to go on, and it leaves the global scale at its normal value.
  Time::SetTimeScale(1);
  world.RunSeconds(0.2f);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, RemovingAComponentRunsItsEndHooks) {
  world.frameTime = 0.02f;
  GameObject& a = CreateGameObject("a");
  auto& r = a.AddComponent<Recorder>();
  world.RunFrames(1);
  gEvents.clear();
  // Unlike a destroyed object, a removed component still gets this frame's updates before its end
  // hooks, and its object lives on.
  Destroy(r);
  world.RunFrames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate",
                                               "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, FindingInTheOpenScenes) {
  GameObject& a = CreateGameObject("alpha");
  a.SetTag("Player");
  a.AddComponent<Recorder>();
  GameObject& hidden = CreateGameObject("hidden");
  hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  GameObject& kept = CreateGameObject("kept");
  // An object kept across scene loads must still be found by name.
  DontDestroyOnLoad(kept);
  EXPECT_EQ(FindWithTag("Player"), &a);
  EXPECT_EQ(FindGameObject("kept"), &kept);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  // Inactive objects are left out unless true is passed. The lookup by name leaves them out as
  // well.
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(FindGameObject("hidden"), nullptr);
}

}  // namespace
}  // namespace hs
