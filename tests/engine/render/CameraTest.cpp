// Camera maths headless: screen points use the virtual screen size when no window is open.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

class CameraTest : public test::WorldTest {
 protected:
  // Puts the middle of the full screen at (400, 300), the point that the expected values below are
  // built on.
  CameraTest() { Screen::SetHeadlessSize(800, 600); }
  Camera& MakeCamera(Vec3 position, Vec3 euler) {
    GameObject& o = CreateGameObject("camera");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PointStraightAheadLandsInTheMiddleOfTheViewport) {
  // A yaw of 90 degrees turns forward from +z to +x. The target is 10 units ahead, so it lands at
  // the centre with a z of 10, its distance along the view.
  Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});  // looking along +x
  const Vec3 p = cam.WorldToScreenPoint({11, 2, 3});
  EXPECT_NEAR(p.x, 400, 1e-3);
  EXPECT_NEAR(p.y, 300, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-4);
  // Up in the world is up on the screen (smaller y), right is right.
  EXPECT_LT(cam.WorldToScreenPoint({11, 3, 3}).y, 300);
  EXPECT_GT(cam.WorldToScreenPoint({11, 2, 2}).x, 400);  // -z is to the right when facing +x
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
  struct Setup {
    const char* name;
    bool orthographic;
    Rect viewport;
    float fov;
  } setups[] = {{"perspective", false, {0, 0, 1, 1}, 60},
                {"narrow perspective", false, {0, 0, 1, 1}, 25},
                {"orthographic", true, {0, 0, 1, 1}, 60},
                {"corner viewport", false, {0.5f, 0.25f, 0.5f, 0.5f}, 70}};
  // Given in camera space with positive z, so each point lies in front of the camera and the
  // distance along its ray must be positive.
  const Vec3 points[] = {{0, 0, 10}, {3, -2, 7}, {-4, 5, 30}, {0.5f, 0.25f, 2}};
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    Camera& cam = MakeCamera({0.5f, 1, -4}, {10, 15, 5});
    cam.orthographic = s.orthographic;
    cam.viewport = s.viewport;
    cam.fieldOfView = s.fov;
    for (Vec3 local : points) {
      const Vec3 world = cam.transform().TransformPoint(local);
      const Vec3 screen = cam.WorldToScreenPoint(world);
      // The z of a screen point carries the depth; without it the way back to a single world point
      // would be ambiguous.
      const Vec3 back = cam.ScreenToWorldPoint(screen);
      EXPECT_NEAR(glm::distance(back, world), 0, 1e-3);
      const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
      // The ray passes through the point it was cast at.
      const float along = glm::dot(world - ray.origin, ray.direction);
      EXPECT_GT(along, 0);
      EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0, 2e-3);
    }
    // Removes this setup's camera before the next one is made; the frame lets the destruction take
    // effect.
    Destroy(cam.gameObject());
    world.RunFrames(1);
  }
}

TEST_F(CameraTest, ViewportPointsAreRelativeToTheCamerasRect) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.viewport = {0.5f, 0, 0.5f, 0.5f};
  const Vec3 v = cam.WorldToViewportPoint({0, 0, 5});
  EXPECT_NEAR(v.x, 0.5f, 1e-5);
  EXPECT_NEAR(v.y, 0.5f, 1e-5);
  const Vec3 s = cam.WorldToScreenPoint({0, 0, 5});
  // The rect covers x from 400 to 800 and y from 0 to 300 on the 800 x 600 screen, so its centre
  // is (600, 150). The y offset counts from the top.
  EXPECT_NEAR(s.x, 600, 1e-3);
  EXPECT_NEAR(s.y, 150, 1e-3);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstScreenCameraByDepth) {
  Camera& high = MakeCamera({}, {});
  high.depth = 5;
  Camera& low = MakeCamera({}, {});
  low.depth = -1;
  Camera& minimap = MakeCamera({}, {});
  // The lowest depth of the three, yet this camera must not become main because it draws into a
  // texture.
  minimap.depth = -10;
  minimap.targetTexture = RenderTexture::Create(64, 64);
  EXPECT_EQ(Camera::main(), &low);
  // The tag outranks depth: this camera wins with 5 against -1.
  high.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &high);
  // A disabled camera loses main in spite of its tag and also drops out of allCameras, which
  // leaves two entries.
  high.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &low);
  const std::vector<Camera*> order = Camera::allCameras();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &minimap);  // render targets first
  Destroy(low.gameObject());
  world.RunFrames(1);
  // What remains is the disabled camera and the one with a render target, and neither qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, BillboardLooksTheWayTheCameraLooks) {
  Camera& cam = MakeCamera({0, 5, -10}, {20, 30, 0});
  GameObject& sign = CreateGameObject("sign");
  sign.transform().SetPosition({2, 0, 3});
  Billboard& b = sign.AddComponent<Billboard>();
  world.RunFrames(1);
  // For unit vectors, a dot product near 1 means the same direction: the sign copies the camera's
  // heading and does not turn towards its position.
  EXPECT_GT(glm::dot(sign.transform().forward(), cam.transform().forward()), 0.9999f);
  // Drops the camera's 20-degree pitch, so forward becomes level and up points straight up.
  b.keepUpright = true;
  world.RunFrames(1);
  EXPECT_NEAR(sign.transform().forward().y, 0, 1e-5);
  EXPECT_NEAR(sign.transform().up().y, 1, 1e-5);
}

}  // namespace
}  // namespace hs
