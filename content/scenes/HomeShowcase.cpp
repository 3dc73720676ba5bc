// The bull and team selection over the 3D showcase: stepping, price and buy or select, the
// stat bars, the flag row, and the two dialogs it opens (not enough money, a flag by video).
#include "content/art/FlagAtlas.h"
#include "content/scenes/HomeUi.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraRotate.h"
#include "game/camera/ShowcaseDragArea.h"
#include "game/frontend/BullSelection.h"
#include "game/frontend/Store.h"

namespace hs::content::home {
using namespace ui;

namespace {
// BuildSelectionPanel makes one button for each index below this, and each index is also passed to
// art::FlagSprite, so the atlas needs at least this many flags.
constexpr int kFlagCount = 10;
constexpr float kFlagSize = 80, kFlagGap = 12;
// The step buttons sit below the middle, clear of the stat block above them.
constexpr float kStepDrop = 150;

// The shop's bulls, in BullLooks() order: price in coins and power, stamina, speed, control.
struct BullOffer {
  int price;
  float power, stamina, speed, control;
};
// Entry i belongs to bull i of the menu set. BuildSelectionPanel copies the two lists separately
// and compares no sizes, so a bull added to the set needs a row here at the same position.
constexpr BullOffer kBullOffers[] = {
    {0, 40, 45, 50, 55},         {2000, 48, 52, 55, 50},      {4000, 55, 50, 62, 52},
    {6000, 62, 58, 58, 60},      {10000, 68, 64, 66, 58},     {15000, 74, 70, 70, 66},
    {20000, 80, 76, 74, 72},     {30000, 88, 82, 80, 78},     {40000, 96, 90, 88, 86},
};

// The teams, in TeamLooks() order: price in cash and stamina, speed, control.
struct TeamOffer {
  int price;
  float stamina, speed, control;
};
// Paired by index with home.set.teams in the same way. Teams have no power figure, which is why
// their stat bars are numbered differently from the bulls'.
constexpr TeamOffer kTeamOffers[] = {
    {0, 45, 50, 50},     {1500, 52, 55, 50},  {3000, 55, 62, 54},  {5000, 62, 60, 60},
    {8000, 66, 68, 62},  {12000, 72, 70, 70}, {16000, 78, 76, 74}, {25000, 88, 84, 82},
};

// The two pointers lead to fields of BullSelection that MakeSpecs fills in, so the fields must
// already exist when the row is made.
struct StatRow {
  const char* label;
  Ref<Text>* text;
  Ref<UiImage>* bar;
};

// Builds one stat block, 40 plus 70 per row high: 320 for the four bull stats, 250 for the three
// team stats. Both blocks take the same place on the panel, so they are meant to be seen one at a
// time.
GameObject& MakeSpecs(const std::string& name, RectTransform& panel, std::vector<StatRow> rows) {
  const float height = 40 + static_cast<float>(rows.size()) * 70;
  RectTransform& box =
      MakeBox(name, panel, kTopLeft, {440, height}, {30, -kTopBarHeight - 140}, Palette::kPill);
  for (size_t i = 0; i < rows.size(); ++i) {
    const float y = -20 - static_cast<float>(i) * 70;
    MakeLabel(std::string(rows[i].label) + "Label", box, kTopLeft, {150, 60}, {20, y},
              rows[i].label, 30, TextAnchor::MiddleLeft, Palette::kTextSoft, true);
    // Across the 440 wide box the label takes x 20 to 170, the track 170 to 320 and the figure 320
    // to 420. The offset of 19 centres the 22 high track on the 60 high label.
    RectTransform& track = MakeBox(std::string(rows[i].label) + "Track", box, kTopLeft,
                                   {150, 22}, {170, y - 19}, {0.2f, 0.22f, 0.3f, 1});
    RectTransform& fill = MakeBox(std::string(rows[i].label) + "Bar", track, kLeft, {150, 22},
                                  {0, 0}, Palette::kButton);
    UiImage& image = *fill.gameObject().GetComponent<UiImage>();
    // A filled image shows only the share given by fillAmount, so a stat changes that number and
    // not the bar's size. It starts at 0 to agree with the "0 %" text.
    image.type = UiImage::Type::Filled;
    image.fillAmount = 0;
    *rows[i].bar = &image;
    *rows[i].text = &MakeLabel(std::string(rows[i].label) + "Text", box, kTopRight, {100, 60},
                               {-20, y}, "0 %", 30, TextAnchor::MiddleRight, Palette::kText, true);
  }
  return box.gameObject();
}

Button& MakeFlagButton(RectTransform& row, int i, BullSelection& selection) {
  RectTransform& rt = MakeBox("Flag" + std::to_string(i), row, kLeft, {kFlagSize, kFlagSize},
                              {static_cast<float>(i) * (kFlagSize + kFlagGap), 0}, Vec4(1));
  UiImage* image = rt.gameObject().GetComponent<UiImage>();
  image->sprite = art::FlagSprite(i);
  Button& b = rt.gameObject().AddComponent<Button>();
  b.targetGraphic = image;
  // Locked and free flags get the same handler, so SetFlag has to tell them apart by the index it
  // receives.
  b.onClick.AddListener(Bind(&selection, &BullSelection::SetFlag, i));
  // A flag button's first child is its lock overlay.
  RectTransform& lock =
      MakeBox("Lock", rt, kCentre, {kFlagSize, kFlagSize}, {0, 0}, {0.05f, 0.06f, 0.1f, 0.65f});
  // The overlay covers the whole flag; without this it would be the graphic that a press hits, in
  // front of the button's own image.
  lock.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  MakeLabel("LockText", lock, kCentre, {kFlagSize, kFlagSize}, {0, 0}, "\u25B6", 44,
            TextAnchor::MiddleCenter, Palette::kText, true);
  // The first look depends on the index alone: flags from kFreeFlags up start locked, whatever the
  // player has unlocked before.
  lock.gameObject().SetActive(i >= BullSelection::kFreeFlags);
  return b;
}

// Both dialogs are children of the selection panel, so they vanish with it, and they must be built
// after its other widgets to be drawn over them. Each is stored in BullSelection, which shows it,
// and in Home, which gives it a navigation layer.
void BuildDialogs(Home& home, BullSelection& selection, RectTransform& panel) {
  RectTransform& poor = MakeDialog("NotEnoughPanel", panel, "NOT ENOUGH MONEY", {900, 480});
  RectTransform& poorCard = CardOf(poor);
  MakeLabel("NotEnoughText", poorCard, kCentre, {820, 80}, {0, 40},
            "Earn coins and cash in play or in the store.", Size::kSmall);
  MakeButton("NotEnoughStoreButton", poorCard, kBottom, {320, 100}, {-180, 40}, "STORE",
             Bind(&selection, &BullSelection::OpenStore), Palette::kGold);
  MakeButton("NotEnoughCloseButton", poorCard, kBottom, {320, 100}, {180, 40}, "CLOSE",
             Bind(&selection, &BullSelection::CloseNotEnoughCashPanel), Palette::kButtonQuiet);
  selection.notEnoughCashPanel = &poor.gameObject();
  home.notEnoughPanel = &poor.gameObject();

  RectTransform& video = MakeDialog("FlagVideoPanel", panel, "UNLOCK THIS FLAG", {900, 600});
  RectTransform& videoCard = CardOf(video);
  RectTransform& flag = MakeBox("TargetFlag", videoCard, kCentre, {240, 240}, {0, 50}, Vec4(1));
  selection.targetFlagImage = flag.gameObject().GetComponent<UiImage>();
  // The video is started by the store, not by the selection, so home.store must be set before this
  // panel is built; BuildHome adds it to the canvas first.
  MakeButton("FlagVideoButton", videoCard, kBottom, {420, 100}, {-200, 40}, "WATCH VIDEO",
             Bind(home.store, &Store::FlagWithVideo), Palette::kGold);
  MakeButton("FlagVideoCloseButton", videoCard, kBottom, {300, 100}, {230, 40}, "CLOSE",
             HideOnPress(video.gameObject()), Palette::kButtonQuiet);
  selection.watchVideFlagPanel = &video.gameObject();
  home.flagVideoPanel = &video.gameObject();
}
}  // namespace

// Needs the backdrop first: the bulls, the teams and the camera all come from what BuildBackdrop
// put into Home. The order of creation below is also the drawing order, from the drag layer up to
// the dialogs.
void BuildSelectionPanel(Home& home) {
  RectTransform& panel = MakeLayer("SelectionPanel", *home.root);
  // Presses on the open showcase turn the camera; the widgets lie above this layer.
  RectTransform& drag = MakeLayer("ShowcaseDrag", panel);
  // The image is fully transparent and is there to be hit: the drag area needs a graphic under the
  // pointer to receive presses.
  drag.gameObject().AddComponent<UiImage>().color = {0, 0, 0, 0};
  drag.gameObject().AddComponent<ShowcaseDragArea>().cameraRotate = home.camera;

  BullSelection& selection = panel.gameObject().AddComponent<BullSelection>();
  home.selection = &selection;
  home.selectionPanel = &panel.gameObject();
  // The index in this list is what ties a model to its price and stats, so the order of the set
  // must be kept.
  for (GameObject* b : home.set.bulls) selection.bulls.emplace_back(b);
  for (const BullOffer& offer : kBullOffers) {
    selection.priceBulls.push_back(offer.price);
    selection.powerBull.push_back(offer.power);
    selection.staminaBull.push_back(offer.stamina);
    selection.speedBull.push_back(offer.speed);
    selection.controlBull.push_back(offer.control);
  }
  for (GameObject* t : home.set.teams) selection.teams.emplace_back(t);
  for (const TeamOffer& offer : kTeamOffers) {
    selection.priceTeams.push_back(offer.price);
    selection.staminaTeam.push_back(offer.stamina);
    selection.speedTeam.push_back(offer.speed);
    selection.controlTeam.push_back(offer.control);
  }
  selection.bullsRootObj = home.set.bullsRoot;
  selection.teamsRootObj = home.set.teamsRoot;
  selection.cameraRotate = home.camera;
  selection.coinSprite = Sprites().coin;
  selection.cashSprite = Sprites().cash;

  selection.bullSpecsObj = &MakeSpecs(
      "BullSpecs", panel,
      {{"Power", &selection.bullPowerText, &selection.bullStatBars[0]},
       {"Stamina", &selection.bullStaminaText, &selection.bullStatBars[1]},
       {"Speed", &selection.bullSpeedText, &selection.bullStatBars[2]},
       {"Control", &selection.bullControlText, &selection.bullStatBars[3]}});
  // The team bars start with stamina at index 0, while in the bull bars index 0 is power and
  // stamina is 1. Code that fills the bars must not share indices between the two.
  selection.teamSpecsObj =
      &MakeSpecs("TeamSpecs", panel,
                 {{"Stamina", &selection.teamStaminaText, &selection.teamStatBars[0]},
                  {"Speed", &selection.teamSpeedText, &selection.teamStatBars[1]},
                  {"Control", &selection.teamControlText, &selection.teamStatBars[2]}});

  selection.prevButton = &MakeButton("PrevButton", panel, kLeft, {110, 160}, {30, -kStepDrop}, "<",
                                     Bind(&selection, &BullSelection::Previous),
                                     Palette::kButtonQuiet, Size::kTitle)
                              .gameObject();
  selection.nextButton = &MakeButton("NextButton", panel, kRight, {110, 160}, {-30, -kStepDrop}, ">",
                                     Bind(&selection, &BullSelection::Next),
                                     Palette::kButtonQuiet, Size::kTitle)
                              .gameObject();

  // The buy button carries the price; the select button takes its place once owned.
  RectTransform& deal = CreateUiObject("Deal", panel);
  // The flag row below reaches from 40 to 120 above the bottom edge, so at 150 the deal row clears
  // it by 30.
  deal.Place(kBottom, {680, 100}, {0, 150});
  // This is the panel's one buy button, with BuyBull as its only handler, so the same press has to
  // serve teams as well as bulls.
  Button& buy = MakeButton("BuyButton", deal, kCentre, {680, 100}, {0, 0}, "BUY",
                           Bind(&selection, &BullSelection::BuyBull), Palette::kGold);
  RectTransform& buyRect = *buy.gameObject().GetComponent<RectTransform>();
  // The caption moves to the right part of the button, x 410 to 670, to make room for the price
  // pill at x 8 to 388. If no such child is found the step is skipped and the caption stays where
  // it was.
  if (Transform* caption = buy.transform().Find("Caption")) {
    caption->gameObject().GetComponent<RectTransform>()->Place(kRight, {260, 90}, {-10, 0});
  }
  RectTransform& price = MakeBox("Price", buyRect, kLeft, {380, 84}, {8, 0}, Palette::kPill);
  // The pill and the icon lie on top of the buy button, so they are taken out of hit testing to
  // let a press on the price count as a press on the button.
  price.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  RectTransform& icon = MakeBox("CurrencyIcon", price, kLeft, {60, 60}, {14, 0}, Vec4(1));
  icon.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  // The icon gets no sprite here; BullSelection holds both the coin and the cash sprite, as bulls
  // are priced in coins and teams in cash.
  selection.currencyIconImage = icon.gameObject().GetComponent<UiImage>();
  selection.priceText = &MakeLabel("PriceText", price, kRight, {280, 80}, {-16, 0}, "0",
                                   Size::kBody, TextAnchor::MiddleRight, Palette::kText, true);
  selection.buyButton = &buy.gameObject();
  selection.selectButton = &MakeButton("SelectButton", deal, kCentre, {680, 100}, {0, 0},
                                       "SELECT", Bind(&selection, &BullSelection::Select),
                                       Palette::kButton)
                                .gameObject();

  // Ten flags of 80 with nine gaps of 12 make 908. The last flag starts at 828 and ends exactly at
  // the row's edge, so the centred row looks centred.
  const float rowWidth = kFlagCount * kFlagSize + (kFlagCount - 1) * kFlagGap;
  RectTransform& flags = CreateUiObject("Flags", panel);
  flags.Place(kBottom, {rowWidth, kFlagSize}, {0, 40});
  for (int i = 0; i < kFlagCount; ++i) {
    selection.flagButtons.emplace_back(&MakeFlagButton(flags, i, selection));
  }
  MakeBackButton(panel, Bind(&selection, &BullSelection::Back));
  BuildDialogs(home, selection, panel);
  // Unlike the dialogs, which MakeDialog hides itself, a plain layer has to be hidden by hand, or
  // the selection would show over the main menu at the start.
  panel.gameObject().SetActive(false);
}

}  // namespace hs::content::home
