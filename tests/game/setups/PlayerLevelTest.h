#pragma once
// The human side's levels played headless through the real gameplay scene: the game's own
// set-ups, arenas, level files, team player and computer bulls, played through the human
// touch canvas (stick, look area, Sprint and Jump) and the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/AIBullController.h"
#include "game/actors/HumanPlayer.h"
#include "game/setups/LevelSetups.h"
#include "kits/thirdperson/ThirdPersonCamera.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {

class PlayerLevelTest : public PlayTest {
 protected:
  PlayerLevelTest() { RegisterLevelSetups(); }
  ~PlayerLevelTest() override {
    for (int id : {kMousePointerId, kSecondFinger}) {
      if (UiSystem::Get().IsPointerDown(id)) UiSystem::Get().PointerUp(id, {});
    }
    TouchControls::ClearVirtualControls();
  }

  GameManager& EnterPlayer(Environment arena, int level = 0) {
    return Enter(arena, CharacterType::Player, level);
  }

  static HumanPlayer& player() {
    GameObject* o = gm().playerObj.Get();
    EXPECT_NE(o, nullptr) << "no player in the level";
    return *o->GetComponent<HumanPlayer>();
  }
  static Vec3 PlayerAt() { return gm().playerObj->transform().position(); }
  static ThirdPersonCamera& follow() {
    return *gm().humanCamera->GetComponent<ThirdPersonCamera>();
  }
  static std::vector<AIBullController*> Bulls() {
    std::vector<AIBullController*> out;
    for (const Ref<GameObject>& b : gm().aiBullsInLevel) {
      if (b) out.push_back(b->GetComponent<AIBullController>());
    }
    return out;
  }
  // Every computer bull put far away, so a test of the controls is not cut short.
  static void SendBullsAway() {
    float x = -60;
    for (const Ref<GameObject>& b : gm().aiBullsInLevel) {
      if (auto* chase = b->GetComponent<AIBullController>()) chase->Stop();
      b->transform().SetPosition(PlayerAt() + Vec3(x += 8, 0, -200));
    }
  }

  // Past the stadium's intro fly with the skip button, and the typing.
  void SkipFly() {
    ASSERT_TRUE(world.RunUntil([] { return Shown(gm().skipButtonStadiumPlayer); }, 2));
    Click(gm().skipButtonStadiumPlayer);
    world.RunFrames(1);
  }
  // From the instruction panel to play, through its PLAY button.
  void PressPlay() {
    ClickIn(gm().instructionsPanel, "PlayButton");
    world.RunSeconds(0.6f);
    ASSERT_TRUE(Shown(gm().humanTouchCanvas));
  }

  // --- the touch canvas ---------------------------------------------------------------------
  static RectTransform& Control(const char* name) {
    Transform* t = gm().humanTouchCanvas->transform().Find(name);
    EXPECT_NE(t, nullptr) << name;
    return *t->gameObject().GetComponent<RectTransform>();
  }
  static Vec2 Centre(const RectTransform& r) {
    const Rect s = r.ScreenRect();
    return {s.x + s.width / 2, s.y + s.height / 2};
  }
  // The screen point of the stick that reads (x, y), y up the screen.
  static Vec2 StickPoint(float x, float y) {
    const Rect r = Control("Stick").ScreenRect();
    return {r.x + (x + 1) / 2 * r.width, r.y + (1 - (y + 1) / 2) * r.height};
  }
  void HoldStick(float x, float y) {
    const Vec2 p = StickPoint(x, y);
    if (UiSystem::Get().IsPointerDown(kMousePointerId)) {
      UiSystem::Get().PointerMove(kMousePointerId, p);
    } else {
      UiSystem::Get().PointerDown(kMousePointerId, p);
    }
  }
  void ReleaseStick() { UiSystem::Get().PointerUp(kMousePointerId, StickPoint(0, 0)); }
  // A second finger on one of the hold buttons.
  void HoldButton(const char* name, bool down) {
    const Vec2 c = Centre(Control(name));
    if (down) {
      UiSystem::Get().PointerDown(kSecondFinger, c);
    } else {
      UiSystem::Get().PointerUp(kSecondFinger, c);
    }
  }

  // Holds the stick towards `target` for one frame, as a person would: the stick is read
  // against the camera's heading.
  void SteerTowards(Vec3 target) {
    const Transform& cam = gm().humanCamera->transform();
    Vec3 f = cam.forward();
    f.y = 0;
    f = glm::normalize(f);
    const Vec3 r{f.z, 0, -f.x};
    Vec3 d = target - PlayerAt();
    d.y = 0;
    d = glm::normalize(d);
    HoldStick(glm::dot(d, r), glm::dot(d, f));
    world.RunFrames(1);
  }
  // Runs at `target` until the player is within `near` metres (false on time-out).
  bool RunTo(Vec3 target, float near, float timeoutSeconds = 20) {
    for (float t = 0; t < timeoutSeconds; t += world.frameTime) {
      Vec3 gap = target - PlayerAt();
      gap.y = 0;
      if (glm::length(gap) < near) return true;
      SteerTowards(target);
    }
    return false;
  }

  static constexpr int kSecondFinger = 7;
};

}  // namespace hs::test
