// The screens read at the resolutions the game is played at: every label holds its longest
// text without truncation at a readable pixel size, every button is on screen, and no two
// buttons of one panel overlap.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"
#include "game/setups/ControlHints.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {
namespace {

// Compared with the font size times the canvas scale factor: a size of 30 on a canvas scaled by
// 2/3 comes to exactly 20 and passes.
constexpr float kMinPixelSize = 20;

// The longest text each label shows in play, by object name.
// Every line the mission panel's control hint can show.
std::vector<std::string> ControlHintTexts() {
  std::vector<std::string> texts;
  // One text for each pair of side and device, so a side added to kSides is measured without
  // touching this test.
  for (CharacterType side : kSides)
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Gamepad, InputDevice::Touch})
      texts.emplace_back(ControlHints::HintFor(side, device));
  return texts;
}

const std::map<std::string, std::vector<std::string>>& LongestTexts() {
  // Built on the first call and shared afterwards. CheckLabels compares an iterator from one call
  // with end() from another, which is valid because both calls return the same map.
  static const std::map<std::string, std::vector<std::string>> texts = {
      {"InstructionText",
       {"Reach Destination Point Before Bull Hits You", "Reach finish line before Bull hits you",
        "Keep Surviving against Bull in given time", "Hit all civilians in given time",
        "Hit all civilians before they reach finish line", "Hit all players on Seesaw in time"}},
      {"TimerText", {"10 : 00"}},
      {"KillsText", {"15     15"}},
      {"InfoText", {"Move to Next CheckPoint"}},
      {"FailReasonText", {"Level Failed", "Time's Up"}},
      {"EnergyText", {"Next Refill In  10 : 00", "Energy Full"}},
      {"EnergyCountText", {"10/10"}},
      {"PriceText", {"40000"}},
      {"CoinsText", {"999,999"}},
      {"CashText", {"999,999"}},
      {"CoinsGameoverText", {"Coins: 9,999,999"}},
      {"CashGameoverText", {"Cash: 9,999,999"}},
      {"CoinsEarnedText", {"Coins Reward: 2,000", "Coins Earned: 4,000"}},
      {"CashEarnedText", {"Cash Reward: 2,000", "Cash Earned: 4,000"}},
      {"TotalCoinsText", {"Coins: 9,999,999"}},
      {"TotalCashText", {"Cash: 9,999,999"}},
      {"TimeDueText", {"Next Daily Reward in 23:59:59", "You can claim your reward!"}},
      {"DailyRewardText", {"You Got 80000 Cash", "You Got 20000 Coins", "You Got A New Bull"}},
      {"WheelResultText", {"You won 5,000 Coins!", "Come back tomorrow", "Spin the wheel!"}},
      {"ControlHintText", ControlHintTexts()},
  };
  return texts;
}

// Labels of running text, laid out over several lines on purpose.
bool Wraps(const std::string& name) {
  static const std::set<std::string> names = {"InstructionText", "PolicyText",
                                              "KeyboardControls", "PadControls"};
  // The wheel's wedges read amount over unit.
  return names.count(name) > 0 || name.rfind("Segment", 0) == 0;
}

// Buttons that take turns in one place: only one of each pair is ever shown.
bool Alternatives(const std::string& a, const std::string& b) {
  // Both orders are tested because the caller passes the two names in whatever order the buttons
  // were found.
  return (a == "SelectButton" && b == "BuyButton") || (a == "BuyButton" && b == "SelectButton");
}


struct Resolution {
  int width, height;
};

// Each TEST_P below runs once per Resolution. Open() comes first, then the two checks walk
// whatever scene is loaded.
class SceneLayoutTest : public PlayTest, public ::testing::WithParamInterface<Resolution> {
 protected:
  void Open(const char* scene) {
    // The size is set before the scene is entered, so the scene comes up at the resolution under
    // test.
    UiSystem::Get().SetScreenSize(GetParam().width, GetParam().height);
    if (std::string(scene) == content::kGameScene) {
      Enter(Environment::Stadium, CharacterType::Bull);
    } else {
      Boot();
    }
  }

  // Measures labels on hidden panels too, since the lookup is told to include inactive objects. A
  // failed ASSERT leaves this method only, so CheckButtons still runs afterwards.
  void CheckLabels() {
    const std::vector<Text*> labels = FindObjectsOfType<Text>(true);
    ASSERT_FALSE(labels.empty()) << "the scene has no labels to check";
    for (Text* label : labels) {
      const std::string& name = label->gameObject().name();
      const auto it = LongestTexts().find(name);
      std::vector<std::string> samples;
      if (it != LongestTexts().end()) samples = it->second;
      // The text the label holds now is measured along with its listed ones. A label that is empty
      // and not in LongestTexts() ends up with no samples and fails below, which forces new labels
      // to be listed.
      if (!label->text.empty()) samples.push_back(label->text);
      ASSERT_FALSE(samples.empty()) << name << " shows text nobody checked";
      const Rect box = label->rectTransform()->rect();
      const float pixels = label->fontSize * label->rectTransform()->canvas()->scaleFactor();
      EXPECT_GE(pixels, kMinPixelSize) << name;
      for (const std::string& text : samples) {
        // The layout uses the unscaled font size and the box's own width, so its height can be
        // compared directly with the box. Half a unit is allowed for rounding.
        const TextLayout layout =
            LayoutText(*label->resolvedFont(), DecodeUtf8(text),
                       {static_cast<float>(label->fontSize), box.width, label->lineSpacing});
        EXPECT_LE(layout.height, box.height + 0.5f) << name << ": '" << text << "' is cut off";
        // A label can fit its height and still break into a second line, so labels not meant to
        // wrap must also come out as one line.
        if (!Wraps(name)) {
          EXPECT_EQ(layout.lines.size(), 1u) << name << ": '" << text << "' wraps";
        }
      }
    }
  }

  void CheckButtons() {
    const Rect screen{0, 0, static_cast<float>(GetParam().width),
                      static_cast<float>(GetParam().height)};
    // Buttons are grouped by their direct parent, because panels that replace each other may have
    // buttons in the same place. Buttons under different parents are not compared.
    std::map<Transform*, std::vector<std::pair<std::string, Rect>>> byParent;
    const std::vector<Button*> buttons = FindObjectsOfType<Button>(true);
    ASSERT_FALSE(buttons.empty()) << "the scene has no buttons to check";
    for (Button* button : buttons) {
      const Rect r = button->gameObject().GetComponent<RectTransform>()->ScreenRect();
      const std::string& name = button->gameObject().name();
      EXPECT_GE(r.x, screen.x) << name;
      EXPECT_GE(r.y, screen.y) << name;
      EXPECT_LE(r.x + r.width, screen.width + 0.5f) << name;
      EXPECT_LE(r.y + r.height, screen.height + 0.5f) << name;
      // The shorter side must be at least 60 pixels at a height of 1080, scaled with the screen:
      // at 720 the limit is 60 * 720 / 1080 = 40.
      EXPECT_GE(std::min(r.width, r.height), 60.0f * GetParam().height / 1080) << name;
      for (const auto& [other, o] : byParent[button->transform().parent()]) {
        // Two rectangles are apart if one ends before the other begins on either axis. Touching
        // counts as apart: a button ending at x = 200 clears one starting at 200.
        const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y ||
                           o.y + o.height <= r.y;
        EXPECT_TRUE(apart || Alternatives(name, other)) << name << " overlaps " << other;
      }
      // Added after the comparison, so a button is not tested against itself and each pair under a
      // parent is tested once.
      byParent[button->transform().parent()].push_back({name, r});
    }
  }
};

TEST_P(SceneLayoutTest, TheGameplayScreensRead) {
  Open(content::kGameScene);
  CheckLabels();
  CheckButtons();
}

TEST_P(SceneLayoutTest, TheHomeScreenReads) {
  Open(content::kHomeScene);
  CheckLabels();
  CheckButtons();
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneLayoutTest,
                         ::testing::Values(Resolution{1280, 720}, Resolution{1920, 1080}),
                         [](const auto& info) {
                           // Names the runs "1280x720" and "1920x1080"; gtest accepts letters,
                           // digits and underscores in such names, so a separator like a dash
                           // would not do.
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace hs::test
