// The Runtime's wiring between modules, seen from outside: SDL events reach the UI through
// Input, haptics reach the pads, the window's focus, close and frame-rate cap reach the game,
// and a screenshot step captures the 3D view with the UI over it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Png.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiSystem.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/app/AppTestSupport.h"

namespace hs::test {
namespace {

// Hand-made SDL events go straight to SdlEvents::Dispatch, the runtime is stepped with Frame, and
// the tests look at what reached the button, the pad, the focus listeners or the picture. Make
// sets a frame limit that is out of reach, so a run ends only when a test makes it. The first
// fixture runs on the plain settings, while the windowed one derived from it needs a GL window.
// Events are mostly followed by a frame of their own, because the UI acts on a press or a release
// when the next frame runs.
SDL_Event MouseButtonEvent(bool down, Vec2 at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = int(at.x);
  e.button.y = int(at.y);
  return e;
}

// The centre is in the same screen coordinates as mouse events. The named object must exist and
// have a RectTransform, as nothing here checks for null.
Vec2 CentreOf(const char* name) {
  const Rect r = FindGameObject(name)->GetComponent<RectTransform>()->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

class RuntimeWiringTest : public AppTest {
 protected:
  app::Runtime& Make(app::RuntimeSettings s) {
    s.frames = 100000;  // the test decides when to stop
    // The new runtime is built before the assignment destroys an old one, so the loops that make
    // several reset it first and never have two alive at once.
    runtime = std::make_unique<app::Runtime>(std::move(s));
    return *runtime;
  }
  // Counts clicks on the demo's button of the scene now open.
  void CountClicks() {
    // The listener belongs to this one button, so a scene load loses it and the call has to be
    // repeated for the new scene's button.
    FindGameObject("PlayButton")->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
  }
  int clicks = 0;
};

TEST_F(RuntimeWiringTest, MousePressOnTheButtonCentreClicksItBeforeAndAfterASceneLoad) {
  app::Runtime& run = Make(Settings());
  ASSERT_TRUE(run.Start());
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load ? "after a scene load" : "first scene");
    // Runs between the load asked for at the end of the last pass and the lookup of the button, so
    // that the clicks are counted on the new scene's button.
    ASSERT_TRUE(run.Frame());
    clicks = 0;
    CountClicks();
    const Vec2 centre = CentreOf("PlayButton");

    SdlEvents::Dispatch(MouseButtonEvent(true, centre));
    ASSERT_TRUE(run.Frame());
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    EXPECT_TRUE(TouchControls::IsPointerClaimed(kMousePointerId))
        << "a press on the UI is the UI's";
    SdlEvents::Dispatch(MouseButtonEvent(false, centre));
    // The release gets a frame of its own: the press frame must show no click yet, and this one
    // exactly one.
    ASSERT_TRUE(run.Frame());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Toast::CurrentText(), "Hello from Hornstorm");

    // Off the panel the same press is a drag of the 3D view, not a click.
    const Vec2 field{900, 600};
    SdlEvents::Dispatch(MouseButtonEvent(true, field));
    ASSERT_TRUE(run.Frame());
    EXPECT_FALSE(TouchControls::IsPointerClaimed(kMousePointerId));
    SdlEvents::Dispatch(MouseButtonEvent(false, field));
    ASSERT_TRUE(run.Frame());
    EXPECT_EQ(clicks, 1);

    SceneManager::LoadScene("render_demo");
  }
}

TEST_F(RuntimeWiringTest, TermAndIntSignalsEndTheRunLikeTheCloseButton) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    {
      auto store = SettingsStore::Open(dir.path());
      // Removes the LastSavedTime that the pass for the first signal left behind, which would
      // otherwise let the second pass without saving anything.
      store->DeleteAll();
      store->SetInt("EnergyPoints", 5);  // below full, the energy's quit save stores the moment
    }
    app::RuntimeSettings s = Settings();
    s.scene = "boot";
    app::Runtime& run = Make(s);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Frame());
    int quitHooks = 0;
    Application::AddQuitHook([&] { ++quitHooks; });
    // raise returns only after the handler has run on this thread, so the very next frame must
    // already see the signal.
    ASSERT_EQ(raise(signal), 0);
    EXPECT_FALSE(run.Frame()) << "the signal ends the run";
    EXPECT_EQ(quitHooks, 1);
    EXPECT_EQ(run.exitCode(), app::kExitOk);
    // Checked while the runtime still exists, so the save has to come from the quit itself and not
    // from tearing the runtime down.
    EXPECT_TRUE(SettingsStore::Open(dir.path())->Has("LastSavedTime"));
    runtime.reset();
    struct sigaction now {};
    // With a null new action this only reads the handler now installed. It comes after the reset
    // because the handler is due to be given back when the runtime is destroyed.
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler goes with the run";
  }
}

TEST_F(RuntimeWiringTest, HapticPulsesRumbleThePadsInput) {
  app::Runtime& run = Make(Settings());
  ASSERT_TRUE(run.Start());
  EXPECT_FALSE(Haptics::HeavyImpact()) << "no pad yet";
  // The returned id is what finds this pad again below. The same pulse that gave false without a
  // pad gives true once there is one.
  const int pad = Input::Get().ConnectSyntheticGamepad();
  ASSERT_TRUE(run.Frame());
  EXPECT_TRUE(Haptics::HeavyImpact());
  EXPECT_FLOAT_EQ(Input::Get().FindGamepad(pad)->rumbleLowFrequency(), 1.0f);
}

class WindowedRuntimeTest : public RuntimeWiringTest {
 protected:
  app::RuntimeSettings WindowSettings() const { return WindowedSettings(); }
};

TEST_F(WindowedRuntimeTest, ScreenshotStepCapturesTheSceneWithTheUiOverIt) {
  const std::string shot = Path("shot.png");
  app::Runtime& run = WithScript(R"([{"wait": {"frames": 3}}, {"screenshot": ")" + shot + R"("}])",
                                 WindowSettings());
  ASSERT_EQ(run.Run(), app::kExitOk) << "needs a GL window: SDL_VIDEODRIVER=offscreen";

  std::ifstream in(shot, std::ios::binary);
  // The empty braces stand for the end-of-stream iterator, so the whole file is read.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const ImagePtr image = PngDecode(bytes);
  ASSERT_NE(image, nullptr);
  // This must hold before the pixel is looked up below, where the row width is written as 320.
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 240);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
    // Packs red, green and blue into one number and leaves alpha out, so 255, 128, 0 becomes
    // 0xFF8000 and equal colours count once.
    colours.insert(uint32_t(image->rgba[i]) << 16 | uint32_t(image->rgba[i + 1]) << 8 |
                   image->rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 100u) << "sky, floor, shapes and the panel all differ";

  // Just inside the button's left edge (clear of its label) the picture is the button's orange.
  const Rect button = FindGameObject("PlayButton")->GetComponent<RectTransform>()->ScreenRect();
  const int x = int(button.x + 3), y = int(button.y + button.height / 2);
  const uint8_t* p = &image->rgba[(size_t(y) * 320 + size_t(x)) * 4];
  const int r = p[0], g = p[1], b = p[2];
  EXPECT_GT(r, 200);
  // The gaps ask for a hue and not just brightness: 240, 150, 40 passes, as 240 > 210 and 150 >
  // 80, while a white or grey pixel fails.
  EXPECT_GT(r, g + 60);
  EXPECT_GT(g, b + 40);
}

TEST_F(WindowedRuntimeTest, ASizeTheDriverCannotHoldIsRefusedBeforeTheWindowOpens) {
  for (const int side : {16384, 12000}) {
    SCOPED_TRACE(side);
    app::RuntimeSettings s = WindowSettings();
    s.window.width = s.window.height = side;
    // Asks for a picture so that its absence at the end shows that the refused start wrote
    // nothing.
    s.screenshot = Path("huge.png");
    runtime = std::make_unique<app::Runtime>(std::move(s));
    EXPECT_FALSE(runtime->Start());
    EXPECT_EQ(runtime->exitCode(), app::kExitFailed);
    EXPECT_EQ(Window::Current(), nullptr);
    runtime.reset();
    EXPECT_FALSE(std::filesystem::exists(Path("huge.png")));
  }
}

TEST_F(WindowedRuntimeTest, AScreenshotThatWasNotTakenExitsOne) {
  struct Case {
    // A screenshot was asked for in both cases, so a run that ends without one must report
    // failure, even where closing the window would otherwise exit with kExitOk.
    const char* what;
    std::function<void(app::Runtime&)> meanwhile;
  };
  const Case cases[] = {
      {"the window grew past what the driver holds",
       [](app::Runtime& run) { run.window()->SetResolution(12000, 12000); }},
      {"the window was closed first",
       [this](app::Runtime&) { SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_CLOSE)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::RuntimeSettings s = WindowSettings();
    s.screenshot = Path("shot.png");
    s.frames = 5;
    runtime = std::make_unique<app::Runtime>(std::move(s));
    ASSERT_TRUE(runtime->Start());
    ASSERT_TRUE(runtime->Frame());
    // One of the five frames has run and the picture is still to be taken, so the change gets in
    // before it. Run then carries on with the runtime already started.
    c.meanwhile(*runtime);
    EXPECT_EQ(runtime->Run(), app::kExitFailed);
    runtime.reset();
    EXPECT_FALSE(std::filesystem::exists(Path("shot.png")));
  }
}

TEST_F(WindowedRuntimeTest, AMinimisedWindowDrawsNothingUntilItIsBack) {
  app::Runtime& run = Make(WindowSettings());
  ASSERT_TRUE(run.Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
  const RenderSystem& render = run.world().GetSystem<RenderSystem>();
  ASSERT_TRUE(run.Frame());
  // The baseline for both checks below: three minimised frames must add nothing to it, and the
  // first frame after the restore exactly one.
  const uint64_t drawn = render.renderedFrames();
  EXPECT_GT(drawn, 0u);
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.Frame()) << "the game runs on";
  EXPECT_EQ(render.renderedFrames(), drawn);
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  ASSERT_TRUE(run.Frame());
  EXPECT_EQ(render.renderedFrames(), drawn + 1);
}

TEST_F(WindowedRuntimeTest, ThePlayerCannotShrinkTheWindowPastTheLayoutsFloor) {
  struct Case {
    int width, height;
    int minWidth, minHeight;
  };
  // A window opened smaller on purpose keeps its own size as the floor.
  for (const Case& c : {Case{1280, 720, 640, 480}, Case{320, 240, 320, 240}}) {
    SCOPED_TRACE(c.width);
    app::RuntimeSettings s = WindowSettings();
    s.window.width = c.width;
    s.window.height = c.height;
    ASSERT_TRUE(Make(s).Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
    int w = 0, h = 0;
    // Asks SDL for the limit really set on the window. 1280 by 720 gets the general floor of 640
    // by 480, and 320 by 240 keeps its own size.
    SDL_GetWindowMinimumSize(runtime->window()->sdlWindow(), &w, &h);
    EXPECT_EQ(w, c.minWidth);
    EXPECT_EQ(h, c.minHeight);
    runtime.reset();
  }
}

TEST_F(WindowedRuntimeTest, FocusCloseAndFrameRateCapReachTheGame) {
  app::Runtime& run = Make(WindowSettings());
  ASSERT_TRUE(run.Start()) << "needs a GL window: SDL_VIDEODRIVER=offscreen";
  std::vector<bool> focus;
  // The event is static and outlives this test, while the lambda refers to a local vector, so the
  // listener has to be removed before the test returns.
  const int listener =
      app::Runtime::OnFocusChanged().AddListener([&](bool f) { focus.push_back(f); });
  ASSERT_TRUE(run.Frame());
  CountClicks();

  // A press under way when focus goes is cancelled, not turned into a click by the release.
  SdlEvents::Dispatch(MouseButtonEvent(true, CentreOf("PlayButton")));
  ASSERT_TRUE(run.Frame());
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(run.Frame());
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // No frame has run since focus came back, so the listener must have been called during Dispatch
  // itself.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(clicks, 0);
  app::Runtime::OnFocusChanged().RemoveListener(listener);

  Application::SetTargetFrameRate(30);
  ASSERT_TRUE(run.Frame());
  EXPECT_EQ(run.window()->frameRateCap(), 30);
  // -1 means no target rate, which the window shows as a cap of 0. As with 30 above, the window is
  // checked after a frame has passed the setting on.
  Application::SetTargetFrameRate(-1);
  ASSERT_TRUE(run.Frame());
  EXPECT_EQ(run.window()->frameRateCap(), 0);

  int quitHooks = 0;
  Application::AddQuitHook([&] { ++quitHooks; });
  SdlEvents::Dispatch(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_FALSE(run.Frame()) << "closing the window ends the run";
  // The hook must run within the frame that ends the run, and only once.
  EXPECT_EQ(quitHooks, 1);
  EXPECT_EQ(run.exitCode(), app::kExitOk);
}

}  // namespace
}  // namespace hs::test
