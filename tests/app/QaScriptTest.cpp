// QA scripts played by a headless Runtime: what the steps do to the real input and UI, what a
// dump reports, and how bad steps are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/QaScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "kits/touchcontrols/TouchControls.h"
#include "tests/app/AppTestSupport.h"

namespace hs::test {
namespace {

using nlohmann::json;

// What the frames looked like to a game component.
struct Seen {
  // Downs count the frames on which the key went down, and held frames count those on which it was
  // down, so a one-frame press adds 1 to both.
  int spaceDowns = 0, spaceHeldFrames = 0, wHeldFrames = 0, joystickFrames = 0;
  float mouseX = 0;
};
// Global because the scene's builder creates the recorder and has no way to be handed the test.
// The fixture's constructor clears it, so totals do not carry over between tests.
Seen gSeen;

class InputRecorder : public Component {
 public:
  void Update() override {
    const Input& input = Input::Get();
    gSeen.spaceDowns += input.GetKeyDown(Key::Space);
    gSeen.spaceHeldFrames += input.GetKey(Key::Space);
    gSeen.wHeldFrames += input.GetKey(Key::W);
    // A frame counts when both axes match. Exact comparison works because 0.5 and -1 have exact
    // float forms.
    gSeen.joystickFrames += TouchControls::GetAxisRaw("Horizontal") == 0.5f &&
                            TouchControls::GetAxisRaw("Vertical") == -1.0f;
    gSeen.mouseX += TouchControls::GetAxisRaw("Mouse X");
  }
};

// Makes a 200 by 100 button whose centre is given as an offset from the middle of the parent.
RectTransform& FixtureButton(const char* name, RectTransform& parent, Vec2 centre) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.Place({0.5f, 0.5f}, {200, 100}, centre);
  rt.gameObject().AddComponent<UiImage>();
  rt.gameObject().AddComponent<Button>();
  return rt;
}

// On the right half of the screen only, so drags on the left are free-area drags.
void BuildFixture(Scene&) {
  CreateGameObject("Recorder").AddComponent<InputRecorder>();
  Canvas& canvas = CreateCanvas("FixtureCanvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  // Stays in plain view, so a click on it can fail only for being switched off.
  FixtureButton("Locked", root, {500, 200}).gameObject().GetComponent<Button>()->interactable =
      false;
  FixtureButton("Hidden", root, {500, -200});
  // Made after Hidden, at the same centre and larger (300 by 150 over 200 by 100), so it covers
  // the whole button and takes the press meant for it.
  RectTransform& cover = CreateUiObject("Cover", root);
  cover.Place({0.5f, 0.5f}, {300, 150}, {500, -200});
  cover.gameObject().AddComponent<UiImage>();
}

class QaScriptTest : public AppTest {
 protected:
  QaScriptTest() {
    gSeen = {};
    // Scene registrations outlast a single test, while this constructor runs again for the next
    // one, so the name is registered once.
    if (!SceneManager::IsRegistered("qa_fixture"))
      SceneManager::Register("qa_fixture", BuildFixture);
  }
  app::RuntimeSettings FixtureSettings() const {
    app::RuntimeSettings s = Settings();
    s.scene = "qa_fixture";
    return s;
  }
};

TEST_F(QaScriptTest, ClickingTheDemoButtonGreetsPlaysTheClickAndTheDumpShowsIt) {
  {
    // The braces destroy this store before the runtime opens the same profile folder.
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("Cash", 250);
    store->SetFloat("MusicVolume", 0.5f);
    store->SetString("PlayerName", "Ana");
  }
  // The two dumps differ by the click alone, so the toast and the voice that appear between them
  // are its doing.
  app::Runtime& run =
      WithScript(R"([{"dump": ")" + Path("before.json") +
                 R"("}, {"click": "PlayButton"}, {"dump": ")" + Path("after.json") + R"("}])");
  ASSERT_EQ(run.Run(), app::kExitOk);

  const json before = ReadJson(Path("before.json"));
  const json after = ReadJson(Path("after.json"));
  ASSERT_TRUE(before.is_object());
  ASSERT_TRUE(after.is_object());
  EXPECT_EQ(before["toast"], "");
  EXPECT_EQ(before["voices"], 0);
  EXPECT_EQ(after["toast"], "Hello from Hornstorm");
  EXPECT_EQ(after["voices"], 1);
  EXPECT_EQ(after["scene"], "render_demo");
  EXPECT_EQ(after["panels"], json::array({"DemoCanvas", "DemoPanel"}));
  const json& texts = after["texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(), json{{"object", "Title"}, {"text", "Hornstorm"}}),
            texts.end())
      << texts;
  // Compares the whole object, so a key that the run itself wrote would fail this as much as a
  // lost one.
  EXPECT_EQ(after["settings"], (json{{"Cash", 250}, {"MusicVolume", 0.5}, {"PlayerName", "Ana"}}));

  // The click is really in the mix: the button's source sounds and the speakers get a signal.
  GameObject* button = FindGameObject("PlayButton");
  // The world outlives Run, so its objects can still be looked up here and its audio mixed by
  // hand.
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->GetComponent<AudioSource>()->isPlaying());
  // Two channels of 2048 frames. A silent mix would leave the peak at 0.
  std::vector<float> mix(2 * 2048);
  run.world().GetSystem<AudioSystem>().MixInto(mix.data(), 2048);
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.2f);
}

TEST_F(QaScriptTest, BrokenUtf8InLabelsAndStoredTextIsDumpedReplaced) {
  // The byte 0xff cannot occur in UTF-8 at all, so the dump has to put the replacement character,
  // EF BF BD, in its place.
  SettingsStore::Open(dir.path())->SetString("PlayerName", "Ana\xff");
  app::Runtime& run = WithScript(R"([{"dump": ")" + Path("dump.json") + R"("}])");
  // Start is called apart from Run so that the label can be spoilt after the scene exists and
  // before the script's dump reads it.
  ASSERT_TRUE(run.Start());
  // 0xc3 opens a two-byte sequence, but the "s" after it is no continuation byte. Only 0xc3 is
  // replaced and the "s" must survive.
  FindGameObject("Title")->GetComponent<Text>()->text = "Horn\xc3storm";
  int quitHooks = 0;
  Application::AddQuitHook([&] { ++quitHooks; });
  ASSERT_EQ(run.Run(), app::kExitOk);
  EXPECT_EQ(quitHooks, 1);

  const json dump = ReadJson(Path("dump.json"));
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["settings"]["PlayerName"], "Ana\xef\xbf\xbd");
  const json& texts = dump["texts"];
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      json{{"object", "Title"}, {"text", "Horn\xef\xbf\xbdstorm"}}),
            texts.end())
      << texts;
}

TEST_F(QaScriptTest, StepsDriveKeysAxesAndDragsThroughTheRealInput) {
  app::Runtime& run = WithScript(R"([
    {"press": "Space"},
    {"hold": "W", "frames": 5},
    {"joystick": [0.5, -1], "frames": 3},
    {"drag": {"from": [100, 300], "to": [300, 300], "frames": 4}},
    {"wait": {"frames": 2}}
  ])",
                                 FixtureSettings());
  // The recorder's totals cover the whole run, so the exact counts below also show that no step
  // runs on into the next: W held for a sixth frame would fail.
  ASSERT_EQ(run.Run(), app::kExitOk);
  EXPECT_EQ(gSeen.spaceDowns, 1);
  EXPECT_EQ(gSeen.spaceHeldFrames, 1);
  EXPECT_EQ(gSeen.wHeldFrames, 5);
  EXPECT_EQ(gSeen.joystickFrames, 3);
  // 200 pixels at the default 0.1 axis units per pixel, all of it after the press.
  EXPECT_NEAR(gSeen.mouseX, 20.0f, 1e-3f);
  EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), 0.0f) << "the joystick is let go";
}

TEST_F(QaScriptTest, EachStepTakesItsFramesAndWaitsUseRealSeconds) {
  // A press ends on frame 2, one frame held and one to let go. By the same count a hold of 5 takes
  // 6 frames, and the quit step makes it 7. A click takes 2, and the dump after it makes 3.
  struct Case {
    const char* steps;
    uint64_t frames;  // the frame on which the run ends
  } cases[] = {
      {R"([{"wait": {"frames": 10}}])", 10},
      {R"([{"wait": {"seconds": 0.5}}])", 31},  // 30 frames of 1/60 s after the first
      {R"([{"press": "Space"}])", 2},
      {R"([{"hold": "W", "frames": 5}, {"quit": true}])", 7},
      {R"([{"click": "PlayButton"}, {"dump": ")"
       "-"
       R"("}])",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    app::Runtime& run = WithScript(c.steps);
    ASSERT_EQ(run.Run(), app::kExitOk);
    EXPECT_EQ(run.world().clock.frameCount, c.frames);
    // Holds for the scripts without a quit step too: reaching the end of the script asks the game
    // to quit.
    EXPECT_TRUE(run.world().quitRequested);
  }
}

TEST_F(QaScriptTest, BadStepsStopTheRunWithTheStepIndex) {
  // Step indices count from 0, even in text that does not parse: the second case has two whole
  // steps, 0 and 1, and breaks off inside the third, so its message says step 2.
  struct Case {
    const char* steps;
    // Empty keeps the scene that Settings() chose.
    const char* scene;
    const char* message;
    bool whileRunning;  // found at that step, rather than when the script was read
  } cases[] = {
      {R"([{"wait": {"frames": 1}}, {"jump": true}])", "", "step 1: unknown action \"jump\"",
       false},
      {R"([{"wait": {"frames": 1}}, {"press": "Space"}, {"click": "PlayButton"])", "",
       "step 2: not valid JSON", false},
      {R"([{"hold": "W"}])", "", "step 0: \"frames\" is missing", false},
      {R"([{"press": "Spacebarr"}])", "", "step 0: no key is named \"Spacebarr\"", false},
      {R"([{"press": "Space", "click": "PlayButton"}])", "", "step 0: one action per step", false},
      {R"({"click": "PlayButton"})", "", "must be a JSON array", false},
      {R"([{"wait": {"frames": 1}}, {"click": "NoSuchButton"}])", "",
       "step 1: no active object is named \"NoSuchButton\"", true},
      {R"([{"click": "Title"}])", "", "step 0: \"Title\" is not a clickable UI object", true},
      {R"([{"click": "Locked"}])", "qa_fixture", "step 0: \"Locked\" is not interactable", true},
      {R"([{"click": "Hidden"}])", "qa_fixture", "step 0: \"Hidden\" cannot be pressed", true},
      {R"([{"expect": {"colour": 1}}])", "", "step 0: \"expect\" takes an object", false},
      {R"([{"expect": {"texts": {"Title": 3}}}])", "", "the value for \"Title\" has the wrong type",
       false},
      {R"([{"wait": {"for": ""}}])", "", "\"for\" must be a non-empty string", false},
      {R"([{"wait": {"frames": 1}}, {"expect": {"settings": {"Cash": 300}}}])", "",
       "step 1: expected otherwise: setting Cash is absent, not 300", true},
      {R"([{"expect": {"texts": {"Title": "Bulls"}, "hidden": ["PlayButton"]}}])", "",
       "expected otherwise: PlayButton is shown; Title reads \"Hornstorm\", not \"Bulls\"", true},
      {R"([{"expect": {"interactable": {"Locked": true}}}])", "qa_fixture",
       "Locked cannot be pressed", true},
      {R"([{"wait": {"for": "Nothing", "frames": 3}}])", "",
       "step 0: \"Nothing\" did not show within 3 frames", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // A fresh capture for this case, so an error logged by an earlier one cannot satisfy the
    // check.
    LogCapture log;
    app::RuntimeSettings s = Settings();
    if (*c.scene) s.scene = c.scene;
    app::Runtime& run = WithScript(c.steps, s);
    EXPECT_EQ(run.Run(), app::kExitScriptError);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    // A script refused while being read stops the run before its first frame, leaving the count at
    // 0. A fault met while playing needs at least one frame.
    EXPECT_EQ(run.world().clock.frameCount > 0, c.whileRunning);
    if (c.whileRunning) {
      ASSERT_NE(run.script(), nullptr);
      EXPECT_EQ(run.script()->status(), app::QaScript::Status::Failed);
      EXPECT_NE(run.script()->error().find(c.message), std::string::npos) << run.script()->error();
    }
  }
}

TEST_F(QaScriptTest, ExpectStepsPassWhenTheSceneIsAsDescribed) {
  // The temporary store is gone at the end of this statement, before the runtime opens the same
  // folder.
  SettingsStore::Open(dir.path())->SetInt("Cash", 250);
  // Coins was never stored, and null is how a script expects a key to be absent. The last step
  // looks at Cash again to show that the click left it alone.
  app::Runtime& run = WithScript(R"([
    {"wait": {"for": "PlayButton", "frames": 5}},
    {"expect": {"shown": ["PlayButton"], "hidden": ["NoSuchPanel"],
                "settings": {"Cash": 250, "Coins": null}, "texts": {"Title": "Hornstorm"},
                "interactable": {"PlayButton": true}}},
    {"click": "PlayButton"},
    {"expect": {"settings": {"Cash": 250}}}
  ])");
  EXPECT_EQ(run.Run(), app::kExitOk);
  EXPECT_EQ(run.script()->status(), app::QaScript::Status::Finished);
}

TEST_F(QaScriptTest, ARunCutShortByTheFrameLimitNamesTheUnfinishedStep) {
  app::RuntimeSettings s = Settings();
  // The steps need 3 + 100 frames. Five are enough to finish step 0 and leave step 1 under way,
  // which is the one the message must name, out of 2.
  s.frames = 5;
  app::Runtime& run = WithScript(R"([{"wait": {"frames": 3}}, {"wait": {"frames": 100}}])", s);
  LogCapture log;
  EXPECT_EQ(run.Run(), app::kExitScriptError);
  EXPECT_EQ(run.world().clock.frameCount, 5u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "before step 1 of 2")) << log.Lines().back().text;
}

}  // namespace
}  // namespace hs::test
