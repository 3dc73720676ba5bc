#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/camera/CameraRotate.h"
#include "game/camera/ShowcaseDragArea.h"
#include "game/camera/Smoothing.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace hs {
namespace {

using test::DegreesBetween;
using test::ExpectVec3Near;

class CameraRotateTest : public test::CameraTest {
 protected:
  // A showcase camera at `at`, facing `rotation`, orbiting `centre` (none: it makes its own).
  CameraRotate& Make(Vec3 at, Quat rotation, GameObject* centre) {
    GameObject& cam = CreateGameObject("showcase camera");
    cam.SetActive(false);  // fields first, as a scene fills them, then the start-up calls
    cam.transform().SetPositionAndRotation(at, rotation);
    CameraRotate& cr = cam.AddComponent<CameraRotate>();
    cr.targetObject = centre;
    cam.SetActive(true);
    return cr;
  }
  // Looking down +z at an item 5 m ahead, at the start distance.
  CameraRotate& MakeFacingItem() {
    item = &CreateGameObject("bull on show");
    item->transform().SetPosition({0, 1, 5});
    return Make({0, 1, 0}, Quat(1, 0, 0, 0), item);
  }
  // The showcase's drag panel over the whole screen, as the home scene lays it.
  void MakeDragArea() {
    Canvas& canvas = CreateCanvas("showcase");
    RectTransform& area =
        CreateUiObject("drag area", *canvas.gameObject().GetComponent<RectTransform>());
    area.StretchToParent();
    area.gameObject().AddComponent<UiImage>().color = Vec4(0);
    area.gameObject().AddComponent<ShowcaseDragArea>();
  }
  float DistanceToItem(const CameraRotate& cr) const {
    return glm::length(cr.transform().position() - item->transform().position());
  }

  GameObject* item = nullptr;
};

TEST_F(CameraRotateTest, MakesItsOwnTargetInFrontWhenNoneIsGiven) {
  CameraRotate& cr = Make({1, 2, 3}, EulerDegrees({0, 90, 0}), nullptr);
  GameObject* made = FindGameObject("Cam Target");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(cr.targetObject.Get(), made);
  ExpectVec3Near(made->transform().position(), {6, 2, 3});
  cr.xDeg = 90;  // the scene's angles match the pose, so the camera holds still
  world.RunFrames(60);
  ExpectVec3Near(cr.transform().position(), {1, 2, 3});
}

TEST_F(CameraRotateTest, WantedDistanceIsPulledIntoRangeBeforeEasing) {
  struct Case {
    float wanted, settled;
  };
  for (const Case c :
       {Case{50, 20}, Case{0.1f, 0.6f}, Case{-3, 0.6f}, Case{11, 11}, Case{10, 10}}) {
    SCOPED_TRACE(c.wanted);
    CameraRotate& cr = MakeFacingItem();
    cr.desiredDistance = c.wanted;
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(cr.desiredDistance, c.settled);
    // 10 % of the gap per frame.
    EXPECT_NEAR(cr.currentDistance, 5 + (c.settled - 5) * 0.1f, 1e-4f);
    world.RunFrames(150);
    EXPECT_NEAR(cr.currentDistance, c.settled, 1e-3f);
    EXPECT_NEAR(DistanceToItem(cr), c.settled, 1e-3f);
    cr.gameObject().SetActive(false);
  }
}

// Whether or not presses over the UI are kept from the drag axes (the game keeps them), a
// drag across the showcase panel turns the camera once, by the drag's length.
TEST_F(CameraRotateTest, DragOnTheShowcaseOrbitsTheItem) {
  for (bool uiClaimsPresses : {true, false}) {
    SCOPED_TRACE(uiClaimsPresses ? "UI claims its presses" : "no claim rule");
    TouchControls::SetClaimTest(uiClaimsPresses ? TouchControls::ClaimTest([](int, Vec2 p) {
      return ui().IsPointerOverUi(p);
    })
                                                : TouchControls::ClaimTest());
    CameraRotate& cr = MakeFacingItem();
    MakeDragArea();
    world.RunFrames(1);

    input().InjectMouseMove({960, 540});
    input().InjectMouseButton(MouseButton::Left, true);
    world.RunFrames(1);
    ASSERT_TRUE(cr.isDragging);
    // 100 px right: a drag of 10 axis units, times 200 x 0.02 = 40 degrees of yaw.
    input().InjectMouseMove({1060, 540});
    world.RunFrames(1);
    EXPECT_NEAR(cr.xDeg, 40, 1e-3f);
    EXPECT_NEAR(DegreesBetween(Quat(1, 0, 0, 0), cr.transform().rotation()), 4, 0.01f)
        << "a tenth of the way per frame while dragging";
    // 50 px up lowers the pitch by 20 degrees (looking up at the item).
    input().InjectMouseMove({1060, 490});
    world.RunFrames(1);
    EXPECT_NEAR(cr.yDeg, -20, 1e-3f);
    // A last move in the frame of the release still counts.
    input().InjectMouseMove({1085, 490});
    input().InjectMouseButton(MouseButton::Left, false);
    world.RunFrames(1);
    EXPECT_FALSE(cr.isDragging);
    EXPECT_NEAR(cr.xDeg, 50, 1e-3f);

    world.RunFrames(120);
    EXPECT_NEAR(DegreesBetween(cr.transform().rotation(), EulerDegrees({-20, 50, 0})), 0, 0.01f);
    EXPECT_NEAR(DistanceToItem(cr), 5, 1e-3f);
    const Vec3 toItem = glm::normalize(item->transform().position() - cr.transform().position());
    EXPECT_NEAR(glm::dot(cr.transform().forward(), toItem), 1, 1e-5f) << "faces the item";
    Destroy(cr.gameObject());
    Destroy(*FindGameObject("showcase"));
    world.RunFrames(1);
  }
  TouchControls::SetClaimTest({});
}

TEST_F(CameraRotateTest, HidingTheDragPanelEndsTheDrag) {
  CameraRotate& cr = MakeFacingItem();
  MakeDragArea();
  world.RunFrames(1);
  ui().PointerDown(0, {500, 500});
  ASSERT_TRUE(cr.isDragging);
  FindGameObject("showcase")->SetActive(false);
  EXPECT_FALSE(cr.isDragging);
}

TEST_F(CameraRotateTest, DragAxesAreIgnoredUnlessDragging) {
  CameraRotate& cr = MakeFacingItem();
  DragAxisFor("Mouse X", 10, 30);
  EXPECT_EQ(cr.xDeg, 0);
  cr.DragStarted();
  DragAxisFor("Mouse X", 1, 10);
  EXPECT_NEAR(cr.xDeg, 10 * 4, 1e-3f);
}

TEST_F(CameraRotateTest, AutoRotationTakesPrecedenceOverADrag) {
  CameraRotate& cr = MakeFacingItem();
  cr.isAutoRotate = true;
  cr.DragStarted();
  TouchControls::SetAxis("Mouse X", 10);
  TouchControls::SetAxis("Mouse Y", 10);
  world.RunFrames(60);
  EXPECT_NEAR(cr.xDeg, 50, 1e-2f) << "50 degrees a second, drag or not";
  EXPECT_EQ(cr.yDeg, 0);
}

TEST_F(CameraRotateTest, SpinningPastAWholeTurnWrapsWithoutAJump) {
  CameraRotate& cr = MakeFacingItem();
  cr.isAutoRotate = true;
  Quat last = cr.transform().rotation();
  float maxStep = 0;
  for (int i = 0; i < 600; ++i) {  // 10 s: 500 degrees
    world.RunFrames(1);
    ASSERT_LE(std::abs(cr.xDeg), 360.0f);
    maxStep = std::max(maxStep, DegreesBetween(last, cr.transform().rotation()));
    last = cr.transform().rotation();
    ASSERT_NEAR(DistanceToItem(cr), 5, 1e-3f);
  }
  EXPECT_NEAR(cr.xDeg, 500 - 360, 0.05f);
  EXPECT_LT(maxStep, 1.0f) << "about 0.83 degrees a frame, never a jump";
  EXPECT_NEAR(DegreesBetween(cr.transform().rotation(), EulerDegrees({0, 140, 0})), 0, 5);
}

TEST_F(CameraRotateTest, DraggedYawWrapsAndPitchStopsAtTheLimits) {
  CameraRotate& cr = MakeFacingItem();
  cr.xDeg = 350;
  cr.yDeg = 70;
  cr.DragStarted();
  TouchControls::SetAxis("Mouse X", 10);   // +40 degrees
  TouchControls::SetAxis("Mouse Y", -10);  // +40 degrees of pitch, past the 80 limit
  world.RunFrames(1);
  EXPECT_NEAR(cr.xDeg, 30, 1e-3f);
  EXPECT_EQ(cr.yDeg, 80);
  TouchControls::ClearAxis("Mouse X");
  TouchControls::ClearAxis("Mouse Y");
  cr.DragEnded();
  cr.yDeg = -120;  // an idle camera pulls a scene value back into range too
  world.RunFrames(1);
  EXPECT_EQ(cr.yDeg, -80);
}

TEST_F(CameraRotateTest, WhileGlidingThePositionIsLeftToTheGlide) {
  CameraRotate& cr = MakeFacingItem();
  world.RunFrames(1);
  cr.isMoving = true;
  cr.transform().SetPosition({9, 9, 9});
  cr.xDeg = 90;
  world.RunFrames(60);
  ExpectVec3Near(cr.transform().position(), {9, 9, 9});
  // The orbit point kept following the turn: now to the item's -x side.
  ExpectVec3Near(cr.targetPosition, Vec3(0, 1, 5) + Vec3(-5, 0, 0), 1e-2f);
  cr.Reset();
  EXPECT_FALSE(cr.isMoving);
  EXPECT_EQ(cr.xDeg, -15);
  EXPECT_EQ(cr.yDeg, 10);
  ExpectVec3Near(cr.transform().position(), Vec3(0, 1, 5) + Vec3(-5, 0, 0), 1e-2f);
  world.RunFrames(120);
  EXPECT_NEAR(DegreesBetween(cr.transform().rotation(), EulerDegrees({10, -15, 0})), 0, 0.01f);
}

TEST_F(CameraRotateTest, EnablingAgainStartsTheOrbitFromTheCurrentPose) {
  CameraRotate& cr = MakeFacingItem();
  cr.desiredDistance = 12;
  world.RunFrames(100);
  cr.SetEnabled(false);
  cr.transform().SetRotation(EulerDegrees({0, 45, 0}));
  cr.isDragging = true;
  cr.SetEnabled(true);
  EXPECT_FALSE(cr.isDragging);
  EXPECT_EQ(cr.currentDistance, 5);
  EXPECT_NEAR(DegreesBetween(cr.rotation, EulerDegrees({0, 45, 0})), 0, 1e-3f);
  ExpectVec3Near(cr.targetPosition, Vec3(0, 1, 5) - EulerDegrees({0, 45, 0}) * kForward * 5.0f);
}

TEST_F(CameraRotateTest, TheLastCreatedCameraIsPublished) {
  CameraRotate& first = MakeFacingItem();
  EXPECT_EQ(CameraRotate::instance.Get(), &first);
  CameraRotate& second = Make({0, 0, 0}, Quat(1, 0, 0, 0), item);
  EXPECT_EQ(CameraRotate::instance.Get(), &second);
  Destroy(second.gameObject());
  world.RunFrames(1);
  EXPECT_FALSE(CameraRotate::instance);
}

}  // namespace
}  // namespace hs
