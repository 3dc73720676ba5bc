// The renderer through a real window and GL context. Run with SDL_VIDEODRIVER=offscreen (EGL
// pbuffers through Mesa, no display needed) or under xvfb-run.
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

using Rgb = std::array<int, 3>;

// Reads the whole file and decodes it to four 8-bit channels per pixel, whatever format the PNG is
// stored in. If a step fails the result is an empty image of width 0, which callers can detect by
// its size.
Image DecodePng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  Image out;
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  size_t size = 0;
  if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    out.width = int(ihdr.width);
    out.height = int(ihdr.height);
    out.rgba.resize(size);
    if (spng_decode_image(ctx, out.rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0) out = {};
  }
  spng_ctx_free(ctx);
  return out;
}

// Pixels are stored row by row from the top left, four bytes each, and alpha is dropped. In a 320
// wide image (7, 7) starts at byte (7 * 320 + 7) * 4 = 8988. The position must lie inside the
// image, as nothing checks it here.
Rgb At(const Image& img, int x, int y) {
  const size_t i = (size_t(y) * size_t(img.width) + size_t(x)) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// The sum of the channels, 0 to 765, so that lit and shadowed pixels can be compared as one
// number.
int Brightness(Rgb c) {
  return c[0] + c[1] + c[2];
}

// The local copy means the pixel expression is evaluated once, and the do-while makes the macro
// behave as a single statement. The tolerance applies to each channel separately.
#define EXPECT_RGB_NEAR(actual, r, g, b, tolerance) \
  do {                                              \
    const Rgb a_ = (actual);                        \
    EXPECT_NEAR(a_[0], r, tolerance) << "red";      \
    EXPECT_NEAR(a_[1], g, tolerance) << "green";    \
    EXPECT_NEAR(a_[2], b, tolerance) << "blue";     \
  } while (0)

// Each test runs once per graphics API, with a new window every time. Tests build a scene, call
// Frame and compare single pixels with colours worked out by hand.
class RenderTest : public test::WorldTest, public ::testing::WithParamInterface<GraphicsApi> {
 protected:
  void SetUp() override {
    WindowSettings s;
    s.width = 320;
    s.height = 240;
    s.vsync = false;
    s.api = GetParam();
    window_ = Window::Open(s);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
    // window.
    ASSERT_TRUE(window_) << "no GL window: run with SDL_VIDEODRIVER=offscreen or under xvfb-run";
    Quality::Set(Quality::kMedium);
    RenderSettings& rs = RenderSettings::Current();
    // Top and horizon share one colour, so the sky above the horizon is uniform: 0.2, 0.4, 0.8
    // times 255 gives the 51, 102, 204 that the tests look for. Below the horizon it differs.
    rs.skyTopColor = rs.skyHorizonColor = {0.2f, 0.4f, 0.8f};
    rs.skyBottomColor = {0.1f, 0.1f, 0.1f};
  }
  void TearDown() override { Quality::Set(Quality::kDefault); }

  // With no rotation the camera looks along +z, which is why most tests put it at z = -5 and their
  // objects around the origin.
  Camera& MakeCamera(Vec3 position, Vec3 euler = {0, 0, 0}) {
    GameObject& o = CreateGameObject("camera");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
  MeshRenderer& MakeMesh(MeshPtr mesh, Vec3 position, Material m) {
    GameObject& o = CreateGameObject("mesh");
    o.transform().SetPosition(position);
    return o.AddComponent<MeshRenderer>(std::move(mesh), m);
  }
  // Unlit colours reach the screen without the lights changing them, so a channel of 1 reads back
  // as 255 and the tolerances can be tight.
  static Material Unlit(Vec4 color) {
    Material m = Material::Colored(color);
    m.unlit = true;
    return m;
  }
  // Renders one frame and reads it back through a screenshot file.
  Image Frame() {
    // The counter gives every frame its own file, so a failed save can't be mistaken for a success
    // by decoding the previous picture.
    const std::string path = (dir_.path() / ("frame" + std::to_string(shots_++) + ".png")).string();
    bool saved = false;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    // The callback writes to a local variable, so it has to run during the single frame below. The
    // check after it is an EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    rs.RequestScreenshot(path, [&](bool ok) { saved = ok; });
    world.RunFrames(1);
    EXPECT_TRUE(saved);
    return DecodePng(path);
  }

  // Members of this fixture are destroyed before the inherited part, so the window goes before the
  // base fixture does.
  std::unique_ptr<Window> window_;
  test::TempDir dir_;
  int shots_ = 0;
};

TEST_P(RenderTest, SkyBoxAndOverlayLandWhereTheyShouldAtEverySize) {
  MakeCamera({0, 0, -5});
  MakeMesh(Mesh::Box(), {0, 0, 0}, Unlit({1, 0, 0, 1}));
  world.GetSystem<RenderSystem>().AddOverlaySource([](DrawList2D& list) {
    // The quad covers pixels 2 to 14 on both axes: the sample at (7, 7) falls inside it and the
    // one at (20, 20) outside. The source is registered once and must be drawn in both frames.
    list.AddRect({2, 2, 12, 12}, {1, 1, 1, 1});
  });
  // One landscape and one portrait size, so that a stale aspect ratio or viewport after the resize
  // would move the samples off their targets.
  const struct { int width, height; } sizes[] = {{320, 240}, {200, 300}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    window_->SetResolution(size.width, size.height);
    const Image img = Frame();
    // Fatal checks, because the pixel reads below rely on these dimensions. The last of them also
    // expects one drawable pixel per requested unit.
    ASSERT_EQ(img.width, window_->drawableWidth());
    ASSERT_EQ(img.height, window_->drawableHeight());
    ASSERT_EQ(img.width, size.width);
    EXPECT_RGB_NEAR(At(img, img.width - 2, 1), 51, 102, 204, 3);            // sky, top-right
    EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), 255, 0, 0, 1);  // the box
    EXPECT_RGB_NEAR(At(img, 7, 7), 255, 255, 255, 1);                       // the overlay quad
    EXPECT_RGB_NEAR(At(img, 20, 20), 51, 102, 204, 3);                      // beside it, sky
  }
}

TEST_P(RenderTest, SunCastsShadowsAtEveryQualityLevel) {
  MakeCamera({0, 6, -6}, {45, 0, 0});
  GameObject& sun = CreateGameObject("sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  sun.AddComponent<Light>().shadowStrength = 1;
  MakeMesh(Mesh::Plane({40, 40}), {0, 0, 0}, Material::Colored({0.8f, 0.8f, 0.8f, 1}));
  MeshRenderer& box = MakeMesh(Mesh::Box(), {0, 2, 0}, Material::Colored({0, 0, 1, 1}));
  box.castBlobShadow = true;
  // Two points on the ground plane: one under the box, where the vertical sun is blocked, and one
  // 2.5 units to the side in full light.
  const Vec3 shadowed(0.0f, 0.0f, -0.3f), open(2.5f, 0.0f, 0.0f);
  for (int level : {Quality::kLow, Quality::kMedium, Quality::kHigh}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(Quality::Set(level));
    const Image img = Frame();
    const Camera& cam = *Camera::main();
    // World points are projected through the main camera to find their pixels, so the test holds
    // no screen coordinates that depend on the camera's setup.
    const Vec3 s = cam.WorldToScreenPoint(shadowed), o = cam.WorldToScreenPoint(open);
    const Rgb dark = At(img, int(s.x), int(s.y)), lit = At(img, int(o.x), int(o.y));
    EXPECT_LT(Brightness(dark) + 60, Brightness(lit));
    const FrameStats& stats = world.GetSystem<RenderSystem>().lastFrameStats();
    EXPECT_EQ(stats.shadowMapSize, Quality::Current().shadowMapSize);
    // The low level has no shadow map, so the box's blob shadow stands in for it. At the other
    // levels the map does the work and a blob would darken the ground twice.
    EXPECT_EQ(stats.blobShadows, level == Quality::kLow ? 1 : 0);
    EXPECT_EQ(stats.msaaSamples > 0, Quality::Current().msaaSamples > 0);
    // The scene may be rendered smaller or larger than the window, by the level's render scale,
    // while the screenshot keeps the window's size.
    EXPECT_EQ(stats.sceneWidth,
              int(std::lround(window_->drawableWidth() * Quality::Current().renderScale)));
  }
}

TEST_P(RenderTest, MinimapCameraDrawsIntoATextureTheOverlayShows) {
  MakeCamera({0, 0, -5});
  // A hundred units to the side, out of the main camera's sight, so green can reach the screen
  // only through the texture.
  MakeMesh(Mesh::Box(), {100, 0, 0}, Unlit({0, 1, 0, 1}));
  MakeMesh(Mesh::Box({1, 1, 1}), {100, 0, 0.5f}, Unlit({1, 0, 0, 1}));  // behind the green one
  Camera& top = MakeCamera({100, 0, -3});
  top.targetTexture = RenderTexture::Create(32, 32);
  top.clearFlags = CameraClear::SolidColor;
  top.backgroundColor = {0, 0, 0, 1};
  top.fieldOfView = 20;
  const ImagePtr view = top.targetTexture->image();
  // The image is captured by value, so the source holds its own reference for as long as it is
  // registered.
  world.GetSystem<RenderSystem>().AddOverlaySource([view](DrawList2D& list) {
    list.AddRect({0, 0, 64, 64}, {1, 1, 1, 1}, view);
  });
  const Image img = Frame();
  // The middle of the 64 pixel quad shows the green box. Red here would mean that depth is not
  // respected inside the texture. The next sample, outside the quad, must still be the main
  // camera's sky.
  EXPECT_RGB_NEAR(At(img, 32, 32), 0, 255, 0, 2);
  EXPECT_RGB_NEAR(At(img, 100, 100), 51, 102, 204, 3);
}

TEST_P(RenderTest, OverlayTexturesFollowTheirVersionAndClipRectangles) {
  MakeCamera({0, 0, -5});
  // Opaque red: the first byte of each pixel is red and the third is blue, as the loop further
  // down relies on when it turns the texture blue.
  const ImagePtr tex = Image::Create(4, 4, 0xff0000ff);
  tex->filterLinear = false;
  // The quad spans x from 10 to 50 but the clip ends at 30, so x = 20 is drawn and x = 40 shows
  // the sky.
  const Rect clip{0, 0, 30, 100};
  world.GetSystem<RenderSystem>().AddOverlaySource([tex, clip](DrawList2D& list) {
    list.AddRect({10, 10, 40, 40}, {1, 1, 1, 1}, tex, {0, 0, 1, 1}, clip);
  });
  Image img = Frame();
  EXPECT_RGB_NEAR(At(img, 20, 20), 255, 0, 0, 1);
  EXPECT_RGB_NEAR(At(img, 40, 20), 51, 102, 204, 3);  // clipped away
  for (size_t i = 0; i < tex->rgba.size(); i += 4) {
    tex->rgba[i] = 0;
    tex->rgba[i + 2] = 255;
  }
  // Writing to the pixels directly doesn't tell the renderer anything. Touch marks the image as
  // changed, and without it the next frame could go on showing the red copy.
  tex->Touch();
  img = Frame();
  EXPECT_RGB_NEAR(At(img, 20, 20), 0, 0, 255, 1);
}

TEST_P(RenderTest, GpuCopiesGoWithTheLastReferenceToTheirImageOrMesh) {
  MakeCamera({0, 0, -5});
  MeshRenderer& box = MakeMesh(Mesh::Box(), {0, 0, 0}, Unlit({1, 1, 1, 1}));
  ImagePtr tex = Image::Create(2, 2);
  box.material.texture = tex;
  RenderSystem& rs = world.GetSystem<RenderSystem>();
  world.RunFrames(1);
  // Taken as a copy, not a reference, since the next frame replaces the statistics it is compared
  // with.
  const FrameStats before = rs.lastFrameStats();
  EXPECT_GE(before.gpuTextures, 1);
  // The material and the local variable each hold a reference, and both must go before the GPU
  // copy may be released.
  box.material.texture.reset();
  tex.reset();
  box.mesh = Mesh::Sphere();
  world.RunFrames(1);
  EXPECT_EQ(rs.lastFrameStats().gpuTextures, before.gpuTextures - 1);
  // The box mesh went with its last reference; the sphere took its place.
  EXPECT_EQ(rs.lastFrameStats().gpuMeshes, before.gpuMeshes);
  // The box is now an untextured white sphere, which shows that dropping the copies left the
  // material and the new mesh drawable.
  const Image img = Frame();
  EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), 255, 255, 255, 1);
}

TEST_P(RenderTest, TransparentMaterialsBlendOverWhatIsBehindThem) {
  MakeCamera({0, 0, -5});
  Material glass = Unlit({1, 1, 1, 0.5f});
  glass.transparent = true;
  // Created first, drawn last: transparent things wait for everything opaque.
  MakeMesh(Mesh::Quad({3, 3}), {0, 0, 0}, glass);
  // Further from the camera than the glass, so it shows through. Half white over red gives 0.5 *
  // 255 + 0.5 * 255 = 255 for red and 0.5 * 255 + 0, about 128, for green and blue.
  MakeMesh(Mesh::Box(), {0, 0, 2}, Unlit({1, 0, 0, 1}));
  const Image img = Frame();
  EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), 255, 128, 128, 2);
}

TEST_P(RenderTest, FogFadesFarThingsToItsColour) {
  MakeCamera({0, 0, -5});
  // The box is about 65 units from the camera, well past the fog's end at 20, so nothing of its
  // red or its lighting may remain.
  MakeMesh(Mesh::Box(), {0, 0, 60}, Material::Colored({1, 0, 0, 1}));
  RenderSettings& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogColor = {0, 1, 0};
  rs.fogStart = 10;
  rs.fogEnd = 20;
  const Image img = Frame();
  EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), 0, 255, 0, 2);
}

TEST_P(RenderTest, ParticlesAreDrawnInFrontOfTheCamera) {
  MakeCamera({0, 0, -5});
  GameObject& fx = CreateGameObject("fx");
  ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
  // Clears anything the component may have started by itself, so that the one particle emitted
  // below is the only one counted.
  ps.Stop(true);
  // Equal start and end values make the result independent of the particle's age, and zero speed
  // keeps it in front of the camera.
  ps.startColor = ps.endColor = {1, 1, 0, 1};
  ps.startSize = ps.endSize = 3;
  ps.startSpeed = 0;
  ps.startLifetime = 100;
  ps.Emit(1);
  const Image img = Frame();
  EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), 255, 255, 0, 2);
  EXPECT_EQ(world.GetSystem<RenderSystem>().lastFrameStats().particles, 1);
}

// A face in the sun is its colour times the ambient light plus the sun's share by the angle it
// meets the face at, at every quality level (each draws with its own shader: no shadow map,
// one tap, four taps), and a face nothing shades takes no shadow.
TEST_P(RenderTest, AFaceInTheSunIsLitByTheAngleTheSunMeetsItAt) {
  MakeCamera({0, 5, 0}, {90, 0, 0});  // straight down
  RenderSettings::Current().ambientColor = {0.2f, 0.2f, 0.2f};
  GameObject& sunObject = CreateGameObject("sun");
  Light& sun = sunObject.AddComponent<Light>();
  sun.color = {1, 1, 1};
  sun.intensity = 0.5f;
  sun.shadowStrength = 1;
  // Wide enough for the centre pixel to fall on its top face. Nothing stands above it, so with
  // full shadow strength any shadow the box wrongly cast on itself would darken the sample.
  MakeMesh(Mesh::Box({6, 1, 6}), {0, 0, 0}, Material::Colored({0.5f, 0.5f, 0.5f, 1}));
  const struct {
    float pitch;  // of the sun below the horizon, degrees
    int expected;  // the top face: 255 * 0.5 * (0.2 + 0.5 * sin(pitch))
  } suns[] = {{90, 89}, {30, 57}};
  for (int level : {Quality::kLow, Quality::kMedium, Quality::kHigh}) {
    ASSERT_TRUE(Quality::Set(level));
    // At 90 degrees the sine is 1: 127.5 * (0.2 + 0.5) = 89.25. At 30 degrees it is 0.5: 127.5 *
    // (0.2 + 0.25) = 57.4.
    for (const auto& c : suns) {
      SCOPED_TRACE(testing::Message() << "quality " << level << ", sun at " << c.pitch);
      sunObject.transform().SetEulerAngles({c.pitch, 0, 0});
      const Image img = Frame();
      EXPECT_RGB_NEAR(At(img, img.width / 2, img.height / 2), c.expected, c.expected, c.expected,
                      2);
    }
  }
}

// Whatever the last frame drew is gone where nothing is drawn now: the sky or the camera's
// colour fills a camera that covers the screen, and the screen outside a smaller camera is black.
TEST_P(RenderTest, NothingOfTheLastFrameShowsWhereNothingIsDrawnNow) {
  Camera& cam = MakeCamera({0, 0, -5});
  // Big enough to fill the camera's view, so each first frame leaves green behind wherever the
  // second one fails to clear.
  MeshRenderer& wall = MakeMesh(Mesh::Box({40, 40, 1}), {0, 0, 5}, Unlit({0, 1, 0, 1}));
  const struct {
    const char* name;
    CameraClear clear;
    Rect viewport;
    Rgb centre, right;  // what shows in the camera's middle and at the right once the wall is gone
  } cases[] = {
      {"sky, whole screen", CameraClear::Skybox, {0, 0, 1, 1}, {51, 102, 204}, {51, 102, 204}},
      {"colour, whole screen", CameraClear::SolidColor, {0, 0, 1, 1}, {255, 0, 255}, {255, 0, 255}},
      {"sky, left half", CameraClear::Skybox, {0, 0, 0.5f, 1}, {51, 102, 204}, {0, 0, 0}},
  };
  cam.backgroundColor = {1, 0, 1, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cam.clearFlags = c.clear;
    cam.viewport = c.viewport;
    // The previous case ended with the wall hidden, so it has to be shown again first.
    wall.gameObject().SetActive(true);
    const Image before = Frame();
    // Near the top, where the sky is the one colour (it darkens below the horizon).
    const int cx = int(float(before.width) * (c.viewport.x + c.viewport.width / 2)), y = 4;
    EXPECT_RGB_NEAR(At(before, cx, y), 0, 255, 0, 1);
    wall.gameObject().SetActive(false);
    const Image after = Frame();
    EXPECT_RGB_NEAR(At(after, cx, y), c.centre[0], c.centre[1], c.centre[2], 3);
    // Four pixels from the right edge lies outside the left-half camera, hence black there. The
    // centre sample moves with the viewport: in a 320 wide image x is 160 for the whole screen and
    // 80 for the left half.
    EXPECT_RGB_NEAR(At(after, after.width - 4, y), c.right[0], c.right[1], c.right[2], 3);
  }
}

// The generator turns each API into a readable suffix for the test's name; gtest needs these
// suffixes to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Apis, RenderTest,
                         ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) {
                           return info.param == GraphicsApi::OpenGL33 ? "GL33" : "GLES30";
                         });

TEST(RenderHeadless, WithoutAWindowNothingDrawsAndScreenshotsWait) {
  // The test makes its own world instead of using the fixture, which would open a window.
  World world;
  GameObject& cam = CreateGameObject("camera");
  cam.AddComponent<Camera>();
  CreateGameObject("box").AddComponent<MeshRenderer>(Mesh::Box());
  RenderSystem& rs = world.GetSystem<RenderSystem>();
  rs.overlay().AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
  rs.RequestScreenshot("/nonexistent/never.png");
  world.RunFrames(3);
  EXPECT_EQ(rs.renderedFrames(), 0u);
  EXPECT_TRUE(rs.screenshotPending());
  // The overlay list is emptied each frame even though nothing is drawn, so quads don't pile up in
  // a headless run. The screenshot request, in contrast, stays pending.
  EXPECT_TRUE(rs.overlay().quads.empty());
}

}  // namespace
}  // namespace hs
