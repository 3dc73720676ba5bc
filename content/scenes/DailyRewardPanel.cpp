// The daily reward panel: seven day cells, the countdown, claim and close, the reward pop-up
// with the video double, and three prize models turning above the cells. The fortune wheel:
// eight coloured segments under a pointer at the top, and a spin button.
#include "content/scenes/DailyRewardPanel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/art/Model.h"
#include "content/scenes/SceneUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/services/DailyRewardStuff.h"
#include "game/services/DailyRewards.h"
#include "game/services/DailyRewardsInterface.h"
#include "game/services/FortuneWheel.h"

namespace hs::content {
namespace {
using namespace ui;

constexpr Vec2 kCellSize{200, 250};
// The picture's camera renders at half this size, 750 by 120, which keeps the same 6.25:1 shape
// and so does not stretch the models.
constexpr Vec2 kPrizeView{1500, 240};  // the prize models' picture, above the cells
// The prize models stand far from every scene's own view, seen only by their own camera.
constexpr Vec3 kModelStage{0, 1000, 0};

struct DayText {
  const char* unit;
  const char* message;
};
// One entry per day, in order. Only these texts are passed on to the calendar, no amount as a
// number. The cell row in BuildCalendar is sized for seven, so adding a day means widening it
// there too.
constexpr DayText kDays[] = {
    {"5,000 Coins", "You Got 5000 Coins"},   {"Bull 5", "You Got A New Bull"},
    {"10,000 Cash", "You Got 10000 Cash"},   {"20,000 Coins", "You Got 20000 Coins"},
    {"30,000 Coins", "You Got 30000 Coins"}, {"40,000 Cash", "You Got 40000 Cash"},
    {"Bull 9", "You Got A New Bull"},
};

void SetActive(RectTransform& rt, bool active) {
  rt.gameObject().SetActive(active);
}

// Describes one day cell. The builder captures nothing and wires the DailyRewardUI only to parts
// of its own root, so no cell refers to another cell or to the panel. The day and reward texts
// start empty.
Prefab DayCellTemplate() {
  return Prefab("DailyRewardCell", [](GameObject& root) {
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.Place({0.5f, 0.5f}, kCellSize);
    UiImage& back = root.AddComponent<UiImage>();
    back.color = {0.20f, 0.23f, 0.34f, 1};
    DailyRewardUI& cell = root.AddComponent<DailyRewardUI>();
    cell.background = &back;
    // The negative offset hangs this bar below the cell's lower edge, so it marks the cell without
    // covering its texts.
    RectTransform& hover = MakeBox("Hover", rt, {0.5f, 0}, {kCellSize.x, 14}, {0, -22}, Palette::kGold);
    cell.hover = &hover.gameObject();
    cell.dayText = &MakeLabel("DayText", rt, {0.5f, 1}, {kCellSize.x, 60}, {0, -10}, "", Size::kSmall,
                              TextAnchor::MiddleCenter, Palette::kText, true);
    cell.rewardText = &MakeLabel("RewardText", rt, {0.5f, 0.5f}, {kCellSize.x - 16, 110}, {0, -20},
                                 "", 30, TextAnchor::MiddleCenter, Palette::kText, true);
    RectTransform& tick = MakeBox("Claimed", rt, {1, 0}, {56, 56}, {-8, 8}, Palette::kCashGreen);
    MakeLabel("Tick", tick, {0.5f, 0.5f}, {56, 56}, {0, 0}, "OK", 24, TextAnchor::MiddleCenter,
              Palette::kButtonText, true);
    cell.claimedMark = &tick.gameObject();
  });
}

// Coins, a bundle of cash and a trophy: the prizes of the calendar. Their camera draws into
// a picture the panel shows above the day cells, since the panel covers the screen's view.
void BuildPrizeModels(GameObject& stage, DailyRewardStuff& stuff, RectTransform& card) {
  GameObject& camObject = CreateGameObject("DailyRewardCamera", &stage.transform());
  Camera& cam = camObject.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = {0, 0, 0, 0};  // the card shows through round the models
  cam.fieldOfView = 40;
  cam.targetTexture = RenderTexture::Create(static_cast<int>(kPrizeView.x / 2),
                                            static_cast<int>(kPrizeView.y / 2));
  stuff.cam = &cam;
  RectTransform& view = CreateUiObject("PrizeView", card);
  view.Place({0.5f, 0}, kPrizeView, {0, 465});
  UiImage& picture = view.gameObject().AddComponent<UiImage>();
  // The panel's picture shows the very image the camera draws into, which is how models standing
  // far off in the world appear on the card.
  picture.sprite.texture = cam.targetTexture->image();
  picture.raycastTarget = false;

  art::Model coins;
  for (int i = 0; i < 5; ++i) {
    // The five coins stand at heights -0.3, -0.16, -0.02, 0.12 and 0.26. Alternating two golds
    // keeps them apart to the eye; a sixth, turned 90 degrees, goes on top.
    coins.Add(art::Shape::Cylinder, {{0, 0.14f * static_cast<float>(i) - 0.3f, 0}, {0, 0, 0}, {0.9f, 0.12f, 0.9f}},
              art::Rgb(i % 2 ? 0xf2c230 : 0xe0a820));
  }
  coins.Add(art::Shape::Cylinder, {{0, 0.5f, 0}, {90, 0, 0}, {0.8f, 0.1f, 0.8f}}, art::Rgb(0xffd84a));
  art::Model cash;
  for (int i = 0; i < 3; ++i) {
    // Each bundle is turned 8 degrees further than the one below: 0, 8, 16. The pale band shares
    // its bundle's centre and turn but is slightly taller (0.2 against 0.18) and deeper (0.72
    // against 0.7), so its faces lie outside the green ones instead of being hidden in them.
    cash.Add(art::Shape::Box, {{0, 0.22f * static_cast<float>(i) - 0.2f, 0}, {0, 8.0f * i, 0}, {1.3f, 0.18f, 0.7f}},
             art::Rgb(0x3fae4f));
    cash.Add(art::Shape::Box, {{0, 0.22f * static_cast<float>(i) - 0.2f, 0}, {0, 8.0f * i, 0}, {0.3f, 0.2f, 0.72f}},
             art::Rgb(0xe8e0c0));
  }
  art::Model trophy;
  trophy.Add(art::Shape::Box, {{0, -0.5f, 0}, {0, 0, 0}, {0.7f, 0.2f, 0.7f}}, art::Rgb(0x6b4a2a))
      .Add(art::Shape::Cylinder, {{0, -0.15f, 0}, {0, 0, 0}, {0.18f, 0.5f, 0.18f}}, art::Rgb(0xf2c230))
      .Add(art::Shape::Cone, {{0, 0.35f, 0}, {180, 0, 0}, {0.8f, 0.6f, 0.8f}}, art::Rgb(0xffd84a))
      .Add(art::Shape::Cone, {{0.2f, 0.75f, 0}, {0, 0, -70}, {0.12f, 0.5f, 0.12f}}, art::Rgb(0xf5f5f5))
      .Add(art::Shape::Cone, {{-0.2f, 0.75f, 0}, {0, 0, 70}, {0.12f, 0.5f, 0.12f}}, art::Rgb(0xf5f5f5));
  const art::Model* models[] = {&coins, &cash, &trophy};
  const char* names[] = {"PrizeCoins", "PrizeCash", "PrizeTrophy"};
  for (int i = 0; i < 3; ++i) {
    // All three models get the same position, and `objects` receives them in the order coins,
    // cash, trophy.
    GameObject& model = art::AddModel(names[i], stage.transform(), *models[i], {0, 0, 6}, false);
    stuff.objects.push_back(&model);
  }
}

// Builds the panel with its texts and buttons, then the pop-up inside it, then the prize stage.
// DailyRewards and DailyRewardsInterface share one object directly under `root`, and the interface
// is given pointers to the parts as they are made. Everything is hidden only at the end, the panel
// last. `out.panel` must be filled here because BuildDailyReward reads it next.
DailyRewards& BuildCalendar(RectTransform& root, DailyRewardObjects& out) {
  RectTransform& panel = MakeModal("DailyRewardPanel", root, {1640, 900}, "DAILY REWARD");
  RectTransform& card = CardOf(panel);
  out.panel = &panel.gameObject();

  GameObject& calendarObject = CreateGameObject("DailyRewards", &root.transform());
  DailyRewards& calendar = calendarObject.AddComponent<DailyRewards>();
  for (const DayText& d : kDays) {
    Reward reward;
    reward.unit = d.unit;
    reward.successMessage = d.message;
    calendar.rewards.push_back(std::move(reward));
  }
  out.calendar = &calendar;

  // The panel's logic stays awake while the panel is hidden: it opens the panel by itself.
  DailyRewardsInterface& ui = calendarObject.AddComponent<DailyRewardsInterface>();
  ui.calendar = &calendar;
  ui.dailyRewardPanel = &panel.gameObject();
  ui.dailyRewardTemplate = DayCellTemplate();

  MakeLabel("DailyIntro", card, {0.5f, 1}, {1500, 60}, {0, -130},
            "Come back every day: the prizes grow for seven days in a row", Size::kSmall,
            TextAnchor::MiddleCenter, Palette::kTextSoft, false);
  RectTransform& cells = CreateUiObject("Cells", card);
  // Seven steps of 200 + 16 make a row 1512 wide, which fits the card's 1640. `cellStep` below
  // repeats the same 216, so the width and the step have to change together.
  cells.Place({0.5f, 0}, {7 * (kCellSize.x + 16), kCellSize.y}, {0, 210});
  ui.cellsParent = &cells;
  ui.cellStep = kCellSize.x + 16;

  ui.textTimeDue = &MakeLabel("TimeDueText", card, {0.5f, 0}, {1400, 70}, {0, 150}, "", Size::kBody,
                              TextAnchor::MiddleCenter, Palette::kGold, true);
  Button& claim = MakeButton("ClaimButton", card, {0.5f, 0}, {420, 110}, {-230, 25}, "CLAIM", {});
  ui.buttonClaim = &claim;
  ui.buttonClaimGo = &claim.gameObject();
  // The button handlers hold a Ref and test it when pressed, so a press after the target is gone
  // does nothing.
  Button& close = MakeButton(
      "DailyCloseButton", card, {0.5f, 0}, {420, 110}, {230, 25}, "CLOSE",
      [p = Ref<GameObject>(&panel.gameObject())] {
        if (p) p->SetActive(false);
      },
      Palette::kButtonQuiet);
  ui.buttonClose = &close;
  ui.buttonCloseGo = &close.gameObject();

  // The pop-up after a claim: the prize, the video double on the days that have one, and a
  // close button that comes after two seconds.
  RectTransform& popup = MakeModal("DailyRewardPopup", panel, {1000, 560}, "CONGRATULATIONS!");
  RectTransform& popCard = CardOf(popup);
  ui.panelReward = &popup.gameObject();
  ui.textReward = &MakeLabel("DailyRewardText", popCard, {0.5f, 0.5f}, {900, 120}, {0, 60}, "",
                             Size::kHeading, TextAnchor::MiddleCenter, Palette::kGold, true);
  // The calendar and the interface hold the same text here, and below the same double button, so a
  // change made through one shows in the other.
  calendar.rewardText = ui.textReward;
  Button& twice = MakeButton(
      "DailyDoubleButton", popCard, {0.5f, 0}, {560, 110}, {0, 170}, "2X PRIZE (VIDEO)",
      [c = Ref<DailyRewards>(&calendar)] {
        if (c) c->WatchVideo();
      },
      Palette::kGold, Size::kSmall);
  calendar.doubleRewardButton = &twice.gameObject();
  ui.doubleRewardButton = &twice.gameObject();
  Button& popClose = MakeButton(
      "DailyPopupCloseButton", popCard, {0.5f, 0}, {360, 100}, {0, 40}, "OK",
      [p = Ref<GameObject>(&popup.gameObject())] {
        if (p) p->SetActive(false);
      },
      Palette::kButtonQuiet, Size::kSmall);
  ui.closeButton = &popClose.gameObject();
  // These two are switched off on their own, apart from the pop-up: showing the pop-up alone
  // brings up neither, and each has to be turned on separately.
  SetActive(*popClose.gameObject().GetComponent<RectTransform>(), false);
  SetActive(*twice.gameObject().GetComponent<RectTransform>(), false);
  SetActive(popup, false);

  // The stage is created without a parent, so hiding the panel does not by itself hide the stage.
  // It is therefore handed to the DailyRewardStuff on the panel and switched off separately below.
  GameObject& stage = CreateGameObject("DailyRewardStage");
  stage.transform().SetPosition(kModelStage);
  DailyRewardStuff& stuff = panel.gameObject().AddComponent<DailyRewardStuff>();
  stuff.dailyRewardObj = &stage;
  BuildPrizeModels(stage, stuff, card);
  stage.SetActive(false);
  SetActive(panel, false);
  return calendar;
}

// A wheel of coloured wedges drawn into one image, so the wedges turn with it.
Sprite WheelSprite(int segments) {
  constexpr int kSize = 256;
  constexpr uint32_t kColors[] = {0xe8443aff, 0xf2b632ff, 0x3aa0e8ff, 0x58c05aff,
                                  0x9b59d0ff, 0xf28a32ff, 0x2ec4b6ff, 0xe85d9aff};
  ImagePtr image = Image::Create(kSize, kSize, 0x00000000u);
  // The radius is 127, one pixel short of the half size, so the disc doesn't touch the image's
  // edge. Pixels beyond it are skipped and keep the transparent fill.
  const float r = kSize / 2.0f - 1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;  // image rows run down
      const float d = std::hypot(dx, dy);
      if (d > r) continue;
      // Clockwise from the top, as the wheel counts its segments.
      float a = std::atan2(dx, -dy) * 180.0f / std::numbers::pi_v<float>;
      // atan2 gives -180 to 180, with the left half negative. A pixel straight left of the centre
      // comes out as -90 and becomes 270, three quarters of the way clockwise.
      if (a < 0) a += 360;
      // `segments` must be above zero. With eight, a wedge is 45 degrees, so 270 falls in wedge 6.
      // The remainder catches an angle that rounds up to exactly 360, which would otherwise give
      // wedge 8.
      const int i = static_cast<int>(a / (360.0f / static_cast<float>(segments))) % segments;
      // The outermost 6 pixels form a white rim. With more than eight segments the colours repeat
      // from the first.
      const uint32_t c = d > r - 6 ? 0xffffffffu : kColors[i % 8];
      uint8_t* px = &image->rgba[static_cast<size_t>(y * kSize + x) * 4];
      // The colours are packed red first: 0xe8443aff gives e8, 44 and 3a. The low byte is ignored,
      // as alpha is always written as full.
      px[0] = uint8_t(c >> 24), px[1] = uint8_t(c >> 16), px[2] = uint8_t(c >> 8), px[3] = 0xff;
    }
  }
  Sprite sprite;
  sprite.texture = std::move(image);
  return sprite;
}

// The FortuneWheel component sits on the panel itself, so its routine depends on the panel staying
// active. The prize list must be filled before the disc is made, because its size sets both the
// number of wedges and the labels' angles.
void BuildWheel(RectTransform& root, DailyRewardObjects& out) {
  RectTransform& panel = MakeModal("FortuneWheelPanel", root, {1100, 980}, "FORTUNE WHEEL");
  RectTransform& card = CardOf(panel);
  out.wheel = &panel.gameObject();
  FortuneWheel& wheel = panel.gameObject().AddComponent<FortuneWheel>();
  // Each prize is a label, then coins, cash and energy. The label is separate text, so a new
  // amount has to be changed in both places. The order is clockwise from the top, matching the
  // wedges WheelSprite draws.
  wheel.prizes = {{"500 Coins", 500, 0, 0},   {"1,000 Cash", 0, 1000, 0},
                  {"2,000 Coins", 2000, 0, 0}, {"1 Energy", 0, 0, 1},
                  {"5,000 Coins", 5000, 0, 0}, {"250 Cash", 0, 250, 0},
                  {"1,000 Coins", 1000, 0, 0}, {"3 Energy", 0, 0, 3}};
  out.fortuneWheel = &wheel;

  constexpr float kWheel = 600;
  RectTransform& disc = CreateUiObject("Wheel", card);
  disc.Place({0.5f, 0.5f}, {kWheel, kWheel}, {0, 20});
  UiImage& image = disc.gameObject().AddComponent<UiImage>();
  image.sprite = WheelSprite(static_cast<int>(wheel.prizes.size()));
  image.raycastTarget = false;
  wheel.wheelImage = &disc;
  const float width = 360.0f / static_cast<float>(wheel.prizes.size());
  for (size_t i = 0; i < wheel.prizes.size(); ++i) {
    // A label along each wedge's middle, clockwise from the top in the wheel's frame.
    const float clockwise = (static_cast<float>(i) + 0.5f) * width;
    // The labels sit 0.34 * 600 = 204 units from the centre. For the first of eight, the middle is
    // at 22.5 degrees, giving about x 78 and y 188. Here y runs up, so the cosine needs no minus
    // sign, unlike the image rows in WheelSprite.
    const float rad = clockwise * std::numbers::pi_v<float> / 180.0f;
    RectTransform& holder = CreateUiObject("Segment" + std::to_string(i), disc);
    holder.Place({0.5f, 0.5f}, {170, 90}, {std::sin(rad) * kWheel * 0.34f, std::cos(rad) * kWheel * 0.34f});
    // A positive turn about z is anticlockwise, hence the minus: the label leans outwards along
    // its wedge. As a child of the disc it turns with the wheel.
    holder.transform().SetLocalEulerAngles({0, 0, -clockwise});
    Text& label = holder.gameObject().AddComponent<Text>();
    // Amount over unit, so each fits the width of its wedge.
    std::string text = wheel.prizes[i].label;
    // Only the first space becomes a line break: "1,000 Cash" is shown as "1,000" over "Cash".
    if (const size_t space = text.find(' '); space != std::string::npos) text[space] = '\n';
    label.text = text;
    label.fontSize = 30;
    label.bold = true;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = {1, 1, 1, 1};
  }
  // The pointer: a gold wedge over the top of the wheel.
  RectTransform& pointer = MakeBox("WheelPointer", card, {0.5f, 0.5f}, {44, 70}, {0, 20 + kWheel / 2},
                                   Palette::kGold);
  // The pointer and the hub are children of the card, not the disc, so they stay still while the
  // wheel turns. Both use the disc's offset of 20; the pointer adds the radius of 300 to reach the
  // rim.
  pointer.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  MakeBox("WheelHub", card, {0.5f, 0.5f}, {90, 90}, {0, 20}, Palette::kCard);

  wheel.resultText = &MakeLabel("WheelResultText", card, {0.5f, 0}, {1000, 70}, {0, 150}, "",
                                Size::kBody, TextAnchor::MiddleCenter, Palette::kGold, true);
  wheel.spinButton = &MakeButton(
      "SpinButton", card, {0.5f, 0}, {380, 110}, {-210, 25}, "SPIN",
      [w = Ref<FortuneWheel>(&wheel)] {
        if (w) w->Spin();
      });
  MakeButton(
      "WheelCloseButton", card, {0.5f, 0}, {380, 110}, {210, 25}, "CLOSE",
      [p = Ref<GameObject>(&panel.gameObject()), w = Ref<FortuneWheel>(&wheel)] {
        // Closing mid-spin would stop the routine before it pays.
        if (p && !(w && w->isSpinning())) p->SetActive(false);
      },
      Palette::kButtonQuiet);
  SetActive(panel, false);
}

}  // namespace

// The calendar goes first: the button below is placed on its card, found through `out.panel`. The
// wheel's panel is a sibling built later under the same root, not a child, so closing the calendar
// does not close the wheel.
DailyRewardObjects BuildDailyReward(RectTransform& root) {
  DailyRewardObjects out;
  BuildCalendar(root, out);
  BuildWheel(root, out);
  // The wheel opens from the calendar, over it.
  RectTransform& card = CardOf(*out.panel->GetComponent<RectTransform>());
  MakeButton(
      "FortuneWheelButton", card, {0, 0}, {300, 110}, {40, 25}, "WHEEL",
      [w = out.wheel] {
        if (w) w->SetActive(true);
      },
      Palette::kButtonQuiet, Size::kSmall);
  return out;
}

}  // namespace hs::content
