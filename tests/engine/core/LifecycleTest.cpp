#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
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
  void Log(const char* hook) {
    gEvents.push_back((id_.empty() ? gameObject().name() : id_) + ":" + hook);
  }
};

class LifecycleTest : public test::WorldTest {
 protected:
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

}  // namespace
}  // namespace hs
