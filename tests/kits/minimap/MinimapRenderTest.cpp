// The minimap through a real window and GL context (SDL_VIDEODRIVER=offscreen): what its camera
// sees must appear in the corner image, with the icons on top.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestWindow.h"

namespace hs {
namespace {

// A file that cannot be decoded gives a default Image, and the test compares the width before it
// reads any pixel.
Image ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const ImagePtr img = PngDecode(bytes);
  return img ? *img : Image{};
}

// Pixels are four bytes each, row after row from the top, and a fractional position is cut to its
// whole pixel: in an image 640 wide, (10.7, 2.3) reads from byte (2 * 640 + 10) * 4 = 5160. Alpha
// is left out.
Vec3 At(const Image& img, Vec2 p) {
  const size_t i = (size_t(p.y) * size_t(img.width) + size_t(p.x)) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// The colour's strongest channel beats the other two by a clear margin.
bool Mostly(Vec3 rgb, int channel) {
  // The modulo wraps round to the other two channels, so 2 is compared with 0 and 1. Values run
  // from 0 to 255: (200, 100, 90) is mostly channel 0, while (200, 150, 90) is not, being just 50
  // ahead.
  const float c = rgb[channel];
  return c > rgb[(channel + 1) % 3] + 60 && c > rgb[(channel + 2) % 3] + 60;
}

class MinimapRenderTest : public test::WorldTest {
 protected:
  void SetUp() override {
    window_ = test::OpenTestWindow(640, 360);
    ASSERT_TRUE(window_);
    // With the UI's screen as large as the window's drawable, ScreenRect results can be used
    // directly as pixel positions in the screenshot.
    UiSystem::Get().SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
    // The UI's quads go over the 3D view, as the game's window loop does it.
    world.GetSystem<RenderSystem>().AddOverlaySource([](DrawList2D& list) {
      const DrawList2D& ui = UiSystem::Get().drawList();
      list.quads.insert(list.quads.end(), ui.quads.begin(), ui.quads.end());
    });
  }
  MeshRenderer& Place(MeshPtr mesh, Vec3 position, Vec4 color) {
    GameObject& o = CreateGameObject("prop");
    o.transform().SetPosition(position);
    return o.AddComponent<MeshRenderer>(std::move(mesh), Material::Colored(color));
  }
  Image Shot() {
    const std::string path = (dir_.path() / "minimap.png").string();
    // The callback writes to this local, so the request has to complete within the single frame
    // run below. The check is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    bool saved = false;
    world.GetSystem<RenderSystem>().RequestScreenshot(path, [&](bool ok) { saved = ok; });
    world.RunFrames(1);
    EXPECT_TRUE(saved);
    return ReadPng(path);
  }

  std::unique_ptr<Window> window_;
  test::TempDir dir_;
};

TEST_F(MinimapRenderTest, CornerImageShowsTheGroundFromAboveWithIconsOnTop) {
  GameObject& view = CreateGameObject("main camera");
  view.transform().SetPositionAndRotation({0, 11, -15}, EulerDegrees({35, 0, 0}));
  view.AddComponent<Camera>();
  GameObject& sun = CreateGameObject("sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>();
  Place(Mesh::Plane({60, 60}), {0, 0, 0}, {0.45f, 0.5f, 0.45f, 1});
  // Both boxes are 3 high and centred at 1.5, so they stand on the ground with their tops at y =
  // 3, the height sampled later.
  Place(Mesh::Box(Vec3(3)), {6, 1.5f, 2}, {0.9f, 0.1f, 0.1f, 1});
  Place(Mesh::Box(Vec3(3)), {-6, 1.5f, 5}, {0.1f, 0.2f, 0.9f, 1});
  GameObject& player = CreateGameObject("player");
  MinimapMarker& arrow = player.AddComponent<MinimapMarker>();
  arrow.shape = MarkerShape::Arrow;
  arrow.color = {1, 0.9f, 0.1f, 1};
  arrow.size = 40;
  GameObject& goal = CreateGameObject("goal");
  goal.transform().SetPosition({0, 0, 9});
  MinimapMarker& flag = goal.AddComponent<MinimapMarker>();
  flag.color = {0.1f, 1, 0.1f, 1};
  flag.size = 36;

  GameObject& mapObject = CreateGameObject("minimap");
  Minimap& map = mapObject.AddComponent<Minimap>();
  map.target = &player;
  map.range = 12;
  map.size = 420;
  world.RunFrames(2);  // the map's camera draws into its texture from the first frame
  const Image img = Shot();
  ASSERT_EQ(img.width, window_->drawableWidth());

  const Rect r = map.mapRect()->ScreenRect();
  const auto onScreen = [&](Vec3 world) {
    // Map points run from -1 to 1 with y up, while pixel rows grow downwards. With range 12 the
    // red box at (6, 2) maps to (0.5, 0.167), which is 75% across the image and about 42% down.
    const Vec2 p = map.WorldToMap(world);
    return Vec2(r.x + (p.x + 1) * 0.5f * r.width, r.y + (1 - p.y) * 0.5f * r.height);
  };
  EXPECT_TRUE(Mostly(At(img, onScreen({6, 3, 2})), 0)) << "the red box, seen from above";
  EXPECT_TRUE(Mostly(At(img, onScreen({-6, 3, 5})), 2)) << "the blue box";
  EXPECT_TRUE(Mostly(At(img, onScreen({0, 0, 9})), 1)) << "the goal's icon";
  const Vec3 centre = At(img, onScreen({0, 0, 0}));
  EXPECT_GT(centre.r, 180);
  EXPECT_GT(centre.g, 160);
  EXPECT_LT(centre.b, 90) << "the player's arrow in the middle";
  // This spot is clear of both boxes and both icons. The ground's red and blue are equal, so
  // shading may darken them but should keep them close.
  const Vec3 ground = At(img, onScreen({-8, 0, -8}));
  EXPECT_NEAR(ground.r, ground.b, 30) << "plain ground elsewhere";
  const Rect f = map.frameRect()->ScreenRect();
  EXPECT_LT(glm::length(At(img, {f.x + 1, f.y + f.height / 2})), 60.0f) << "the dark frame";
}

}  // namespace
}  // namespace hs
