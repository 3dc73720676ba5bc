/*
 * Steps a small world holding one target and one minimap, then checks what the map produced: its
 * camera's pose, its list of blips and the quads in the UI draw list. Settings and transforms are
 * written first and take effect when a frame is run, so each check of the map's output follows a
 * RunFrames call. Blips are matched to markers by address and quads by colour, which is why tests
 * that look at several icons give them different colours. Parameterised suites cover the
 * projection and the four corner placements.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

class MinimapTest : public test::WorldTest {
 protected:
  MinimapTest() {
    UiSystem::Get().SetScreenSize(1920, 1080);  // the canvas's reference: one unit, one pixel
    player.transform().SetPosition({10, 0, 5});
    map.target = &player;
    // The range is the distance from the middle of the map to its edge, so with the target at (10,
    // 0, 5) the map covers x from -10 to 30 and z from -15 to 25.
    map.range = 20;
  }
  MinimapMarker& Mark(const char* name, Vec3 position, Vec4 color = {1, 0, 0, 1}) {
    GameObject& o = CreateGameObject(name);
    o.transform().SetPosition(position);
    MinimapMarker& m = o.AddComponent<MinimapMarker>();
    m.color = color;
    return m;
  }
  // Null means the map did not list this marker in the last frame. Comparing addresses tells
  // markers apart even when they share a place and a colour.
  const MinimapBlip* BlipOf(const MinimapMarker& m) const {
    for (const MinimapBlip& b : map.blips()) {
      if (b.marker == &m) return &b;
    }
    return nullptr;
  }
  // Quads of this frame's UI in exactly this colour.
  static size_t QuadsColoured(Vec4 color) {
    // The comparison is exact, with no tolerance, so it relies on a marker's colour reaching its
    // quad unchanged.
    const auto& quads = UiSystem::Get().drawList().quads;
    return size_t(std::count_if(quads.begin(), quads.end(),
                                [&](const Quad2D& q) { return q.color == color; }));
  }

  // Members are initialised in this order and before the constructor's body runs: the map needs
  // its object, and the body uses both the player and the map.
  GameObject& player = CreateGameObject("player");
  GameObject& mapObject = CreateGameObject("minimap");
  Minimap& map = mapObject.AddComponent<Minimap>();
};

TEST_F(MinimapTest, CameraHoversOverTheTargetLookingDownIntoTheMapTexture) {
  world.RunFrames(1);
  Camera* cam = map.mapCamera();
  ASSERT_NE(cam, nullptr);
  // The camera's height is added to the target's own: 50 over a target at y = 0 here, and 52 once
  // the target stands at y = 2 below.
  EXPECT_EQ(cam->transform().position(), Vec3(10, 50, 5));
  EXPECT_LT(glm::distance(cam->transform().forward(), Vec3(0, -1, 0)), 1e-5f);
  EXPECT_LT(glm::distance(cam->transform().up(), kForward), 1e-5f) << "north is up";
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 20);
  EXPECT_EQ(cam->targetTexture, map.texture());
  // The UI image has to show the same texture the camera draws into, or the corner would stay
  // without the view.
  EXPECT_EQ(map.mapRect()->gameObject().GetComponent<UiImage>()->sprite.texture,
            map.texture()->image());

  player.transform().SetPositionAndRotation({-30, 2, 40}, EulerDegrees({0, 90, 0}));
  world.RunFrames(1);
  EXPECT_EQ(cam->transform().position(), Vec3(-30, 52, 40));
  EXPECT_LT(glm::distance(cam->transform().up(), kForward), 1e-5f) << "a north-up map stays so";

  // The target already faces east from the step above, so this flag alone must turn the camera's
  // up direction from north to east.
  map.rotateWithTarget = true;
  world.RunFrames(1);
  EXPECT_LT(glm::distance(cam->transform().up(), kRight), 1e-5f) << "the target's heading is up";
}

struct PointCase {
  const char* label;
  float targetYaw;
  bool rotate;
  Vec3 marker;
  // In map coordinates: -1 to 1 on both axes, with y towards the top of the map.
  Vec2 expected;
};

class MinimapPointTest : public MinimapTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(MinimapPointTest, MarkerLandsWhereTheMapShowsItsObject) {
  const PointCase& c = GetParam();
  player.transform().SetRotation(EulerDegrees({0, c.targetYaw, 0}));
  map.rotateWithTarget = c.rotate;
  MinimapMarker& m = Mark("thing", c.marker);
  world.RunFrames(1);

  // The public projection and the blip made during the frame are checked separately, so that the
  // two cannot drift apart.
  EXPECT_LT(glm::distance(map.WorldToMap(c.marker), c.expected), 1e-4f);
  const MinimapBlip* b = BlipOf(m);
  ASSERT_NE(b, nullptr);
  EXPECT_LT(glm::distance(b->mapPoint, c.expected), 1e-4f);

  // The icon sits at that point of the map image on screen (screen y grows downwards).
  const Rect view = map.mapRect()->ScreenRect();
  const Vec2 centre(view.x + view.width / 2, view.y + view.height / 2);
  // Half the view's width is one map unit in pixels. The y sign flips because the map's y points
  // up.
  const Vec2 expectedScreen = centre + Vec2(c.expected.x, -c.expected.y) * (view.width / 2);
  // Without this flag the loop would pass when no quad had the marker's colour.
  bool found = false;
  for (const Quad2D& q : UiSystem::Get().drawList().quads) {
    if (q.color != m.color) continue;
    // Corners 0 and 2 are opposite each other, so their average is the icon's centre even if it is
    // turned.
    const Vec2 mid = (q.corners[0] + q.corners[2]) * 0.5f;
    EXPECT_LT(glm::distance(mid, expectedScreen), 0.01f);
    found = true;
  }
  EXPECT_TRUE(found);
}

// Expected points are the offset from the target divided by the range of 20. HeightIgnored is (0,
// -5) - (10, 5) = (-10, -10), giving (-0.5, -0.5). On a rotated map the offset is first turned
// into the target's view: facing east, a marker 10 to the north is on the left hand, so (0, 0.5)
// becomes (-0.5, 0).
INSTANTIATE_TEST_SUITE_P(
    Points, MinimapPointTest,
    ::testing::Values(PointCase{"Centre", 0, false, {10, 0, 5}, {0, 0}},
                      PointCase{"EastOffset", 0, false, {20, 0, 5}, {0.5f, 0}},
                      PointCase{"NorthOffset", 0, false, {10, 0, 15}, {0, 0.5f}},
                      PointCase{"HeightIgnored", 0, false, {0, 7, -5}, {-0.5f, -0.5f}},
                      PointCase{"TurnedTargetNorthUpMap", 90, false, {20, 0, 5}, {0.5f, 0}},
                      PointCase{"RotatedMapAhead", 90, true, {20, 0, 5}, {0, 0.5f}},
                      PointCase{"RotatedMapLeftHand", 90, true, {10, 0, 15}, {-0.5f, 0}},
                      PointCase{"RotatedMapBehind", 180, true, {10, 0, 15}, {0, -0.5f}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MinimapTest, OnlyShownMarkersAreDrawn) {
  const Vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  // All four markers lie within 3 units of the target, well inside the range, so a missing one can
  // only be missing because of its own state.
  Mark("shown", {12, 0, 5}, red);
  MinimapMarker& hidden = Mark("hidden", {8, 0, 5}, green);
  MinimapMarker& disabled = Mark("disabled", {10, 0, 8}, blue);
  MinimapMarker& inactive = Mark("inactive", {10, 0, 2}, yellow);
  hidden.Hide();
  disabled.SetEnabled(false);
  inactive.gameObject().SetActive(false);
  world.RunFrames(1);
  ASSERT_EQ(map.blips().size(), 1u);
  EXPECT_EQ(QuadsColoured(red), 1u);
  EXPECT_EQ(QuadsColoured(green) + QuadsColoured(blue) + QuadsColoured(yellow), 0u);
  EXPECT_TRUE(hidden.enabled()) << "hiding leaves the enabled flag alone";

  hidden.Show();
  disabled.SetEnabled(true);
  inactive.gameObject().SetActive(true);
  world.RunFrames(1);
  EXPECT_EQ(map.blips().size(), 4u);
  EXPECT_EQ(QuadsColoured(green) + QuadsColoured(blue) + QuadsColoured(yellow), 3u);
}

TEST_F(MinimapTest, DestroyedMarkersDropOut) {
  MinimapMarker& a = Mark("a", {11, 0, 5}, {1, 0, 0, 1});
  MinimapMarker& b = Mark("b", {9, 0, 5}, {0, 1, 0, 1});
  world.RunFrames(1);
  ASSERT_EQ(map.blips().size(), 2u);
  Destroy(a.gameObject());
  Destroy(b);  // the component alone
  world.RunFrames(2);
  EXPECT_TRUE(map.blips().empty());
  EXPECT_EQ(QuadsColoured({1, 0, 0, 1}) + QuadsColoured({0, 1, 0, 1}), 0u);
  // The marker registry is reached through its own Get rather than through the map, so it is
  // checked apart from the blips.
  EXPECT_TRUE(MinimapMarkers::Get().All().empty());
}

TEST_F(MinimapTest, FarMarkersLeaveTheMapUnlessPinnedToItsEdge) {
  // Both markers share one place and colour, and clampToEdge decides which of them stays.
  MinimapMarker& far = Mark("far", {10 + 100, 0, 5 + 50});
  MinimapMarker& goal = Mark("goal", {10 + 100, 0, 5 + 50});
  goal.clampToEdge = true;
  goal.size = 30;
  world.RunFrames(1);
  EXPECT_EQ(BlipOf(far), nullptr);
  const MinimapBlip* g = BlipOf(goal);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->clamped);
  // The offset (100, 50) over 20 is (5, 2.5), far outside. Scaling it back until the larger part
  // is 1 - 30 / 300 = 0.9 gives (0.9, 0.45), which keeps the ratio of 0.5 checked next.
  EXPECT_NEAR(std::max(std::abs(g->mapPoint.x), std::abs(g->mapPoint.y)), 1 - 30.0f / 300, 1e-4f);
  EXPECT_NEAR(g->mapPoint.y / g->mapPoint.x, 0.5f, 1e-4f) << "in the goal's direction";
}

TEST_F(MinimapTest, ArrowsPointAlongTheirObjectsHeading) {
  MinimapMarker& m = Mark("bull", {10, 0, 5});
  m.shape = MarkerShape::Arrow;
  m.transform().SetRotation(EulerDegrees({0, 90, 0}));  // heading east
  world.RunFrames(1);
  ASSERT_NE(BlipOf(m), nullptr);
  // Blip angles grow anticlockwise while yaw grows clockwise seen from above, so a yaw of 90
  // becomes -90.
  EXPECT_NEAR(BlipOf(m)->angle, -90, 1e-3f);

  // On screen the arrow's top edge faces right.
  for (const Quad2D& q : UiSystem::Get().drawList().quads) {
    if (q.color != m.color) continue;
    // From the middle of the bottom edge to the middle of the top edge. Having x above 0.9 of the
    // length means pointing within about 26 degrees of right.
    const Vec2 up = (q.corners[0] + q.corners[1]) * 0.5f - (q.corners[3] + q.corners[2]) * 0.5f;
    EXPECT_GT(up.x, 0.9f * glm::length(up));
  }

  map.rotateWithTarget = true;
  player.transform().SetRotation(EulerDegrees({0, 90, 0}));
  world.RunFrames(1);
  EXPECT_NEAR(BlipOf(m)->angle, 0, 1e-3f) << "running with the map's heading points up";
}

struct CornerCase {
  const char* label;
  MinimapCorner corner;
  Rect expected;  // of the frame, in screen pixels
};

class MinimapCornerTest : public MinimapTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(MinimapCornerTest, FrameSitsInItsCornerAroundTheImage) {
  map.corner = GetParam().corner;
  map.size = 200;
  map.border = 5;
  map.margin = {20, 10};
  world.RunFrames(1);
  // The frame is the image plus a border on both sides, 200 + 2 * 5 = 210, and the margin runs
  // from the screen's edge to the frame's outer edge. On the right that gives x = 1920 - 20 - 210
  // = 1690, and at the bottom y = 1080 - 10 - 210 = 860.
  const Rect f = map.frameRect()->ScreenRect(), e = GetParam().expected;
  EXPECT_NEAR(f.x, e.x, 1e-3f);
  EXPECT_NEAR(f.y, e.y, 1e-3f);
  EXPECT_NEAR(f.width, 210, 1e-3f);
  EXPECT_NEAR(f.height, 210, 1e-3f);
  const Rect v = map.mapRect()->ScreenRect();
  EXPECT_NEAR(v.x, e.x + 5, 1e-3f);
  EXPECT_NEAR(v.width, 200, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, MinimapCornerTest,
    ::testing::Values(
        CornerCase{"TopLeft", MinimapCorner::TopLeft, {20, 10, 210, 210}},
        CornerCase{"TopRight", MinimapCorner::TopRight, {1920 - 230, 10, 210, 210}},
        CornerCase{"BottomLeft", MinimapCorner::BottomLeft, {20, 1080 - 220, 210, 210}},
        CornerCase{"BottomRight", MinimapCorner::BottomRight, {1920 - 230, 1080 - 220, 210, 210}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MinimapTest, HidingTheMapStopsItsCamera) {
  world.RunFrames(1);
  Camera* cam = map.mapCamera();
  // The camera is looked up by address in a fresh list on each call. As cam is fetched once, the
  // last check also shows that the same camera comes back after the map is enabled again.
  const auto drawing = [&] {
    const auto all = Camera::allCameras();
    return std::find(all.begin(), all.end(), cam) != all.end();
  };
  EXPECT_TRUE(drawing());
  mapObject.SetActive(false);
  world.RunFrames(1);
  EXPECT_FALSE(drawing());
  EXPECT_TRUE(UiSystem::Get().drawList().quads.empty());
  // The object is made active again before the component is disabled, so the second half tests the
  // enabled flag by itself.
  mapObject.SetActive(true);
  map.SetEnabled(false);
  world.RunFrames(1);
  EXPECT_FALSE(drawing());
  EXPECT_TRUE(UiSystem::Get().drawList().quads.empty());
  map.SetEnabled(true);
  world.RunFrames(1);
  EXPECT_TRUE(drawing());
}

TEST_F(MinimapTest, ASceneCameraPlacedByOtherCodeReplacesItsOwn) {
  world.RunFrames(1);
  // A Ref can be tested after its camera is destroyed, which a plain pointer would not allow.
  const Ref<Camera> own = map.mapCamera();
  GameObject& camObject = CreateGameObject("minimapCam");
  camObject.transform().SetPositionAndRotation({100, 50, 100}, EulerDegrees({90, 0, 0}));
  Camera& sceneCam = camObject.AddComponent<Camera>();
  map.camera = &sceneCam;
  map.moveCamera = false;
  // The marker is 10 east of the scene camera, so 10 / 20 = 0.5. Measured from the player at (10,
  // 0, 5) it would be far off the map and have no blip.
  MinimapMarker& m = Mark("m", {110, 0, 100});
  world.RunFrames(2);
  EXPECT_FALSE(own) << "its own camera is gone";
  EXPECT_EQ(camObject.transform().position(), Vec3(100, 50, 100)) << "and the scene's stays put";
  EXPECT_EQ(sceneCam.targetTexture, map.texture());
  EXPECT_TRUE(sceneCam.orthographic);
  ASSERT_NE(BlipOf(m), nullptr);
  EXPECT_LT(glm::distance(BlipOf(m)->mapPoint, Vec2(0.5f, 0)), 1e-4f) << "projected through it";
}

TEST_F(MinimapTest, DestroyedTargetLeavesTheCameraWhereItWas) {
  world.RunFrames(1);
  // The test does not reset map.target, so the map itself has to cope with its target being gone.
  Destroy(player);
  world.RunFrames(3);
  EXPECT_EQ(map.mapCamera()->transform().position(), Vec3(10, 50, 5));
}

}  // namespace
}  // namespace hs
