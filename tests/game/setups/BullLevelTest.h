#pragma once
// The bull side's levels played headless through the real gameplay scene: the game's own
// set-ups, arenas, level files, bull and people, steered through the on-screen stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/CharacterControl.h"
#include "game/actors/HumanController.h"
#include "game/controls/SteeringInput.h"
#include "game/setups/BullSetups.h"
#include "game/setups/LevelSetups.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {

inline const char* ArenaName(Environment e) {
  return e == Environment::Street ? "Street" : "Stadium";
}

class BullLevelTest : public PlayTest {
 protected:
  BullLevelTest() { RegisterLevelSetups(); }
  ~BullLevelTest() override {
    if (UiSystem::Get().IsPointerDown(kMousePointerId))
      UiSystem::Get().PointerUp(kMousePointerId, {});
  }

  GameManager& EnterBull(Environment arena, int level = 0) {
    return Enter(arena, CharacterType::Bull, level);
  }

  static CharacterControl& bull() {
    GameObject* o = gm().bullObj.Get();
    EXPECT_NE(o, nullptr) << "no bull in the level";
    return *o->GetComponent<CharacterControl>();
  }
  static std::vector<HumanController*> People() { return FindObjectsOfType<HumanController>(); }
  static std::vector<HumanController*> Standing() {
    std::vector<HumanController*> out;
    for (HumanController* p : People()) {
      if (!p->isDead()) out.push_back(p);
    }
    return out;
  }

  // --- the on-screen stick, held by the mouse -----------------------------------------------
  static RectTransform& Stick() {
    Transform* t = gm().bullControlsPanel->transform().Find("Joystick");
    EXPECT_NE(t, nullptr);
    return *t->gameObject().GetComponent<RectTransform>();
  }
  // The screen point of the stick that reads (x, z).
  static Vec2 StickPoint(float x, float z) {
    const Rect r = Stick().ScreenRect();
    return {r.x + (x + 1) / 2 * r.width, r.y + (1 - (z + 1) / 2) * r.height};
  }
  void HoldStick(float x, float z) {
    const Vec2 p = StickPoint(x, z);
    if (UiSystem::Get().IsPointerDown(kMousePointerId)) {
      UiSystem::Get().PointerMove(kMousePointerId, p);
    } else {
      UiSystem::Get().PointerDown(kMousePointerId, p);
    }
  }
  void ReleaseStick() { UiSystem::Get().PointerUp(kMousePointerId, StickPoint(0, 0)); }

  // Holds the stick towards `target` for one frame: full throttle, turning by the bearing.
  void SteerTowards(Vec3 target) {
    const Transform& b = gm().bullObj->transform();
    const Vec3 local = glm::inverse(b.rotation()) * (target - b.position());
    const float bearing = glm::degrees(std::atan2(local.x, local.z));
    HoldStick(std::clamp(bearing / 25.0f, -1.0f, 1.0f), 1);
    world.RunFrames(1);
  }
  // Chases the nearest standing person until `kills` people are down; false on time-out.
  bool HuntUntil(int kills, float timeoutSeconds) {
    for (float t = 0; t < timeoutSeconds; t += world.frameTime) {
      if (gm().killsCounter >= kills) return true;
      const std::vector<HumanController*> standing = Standing();
      if (standing.empty()) return false;
      const Vec3 from = gm().bullObj->transform().position();
      HumanController* nearest = *std::min_element(
          standing.begin(), standing.end(), [&](HumanController* a, HumanController* b) {
            return glm::distance(a->transform().position(), from) <
                   glm::distance(b->transform().position(), from);
          });
      SteerTowards(nearest->transform().position());
    }
    return gm().killsCounter >= kills;
  }
};

}  // namespace hs::test
