// The store dialog (coins, cash and energy tabs) and the balance bar at the top of the home
// scene, whose labels are the store's.
#include "content/scenes/HomeUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/EnergyCounter.h"
#include "game/frontend/Store.h"

namespace hs::content::home {
using namespace ui;

namespace {
// Tabs sit at -320, 0 and 320, so a width of 300 leaves 20 between them; a wider tab needs new
// offsets in BuildStorePanel.
constexpr Vec2 kTabSize{300, 100};

// A tab's page below the tab row, and its button image.
RectTransform& MakeTab(const std::string& name, RectTransform& card) {
  RectTransform& page = CreateUiObject(name, card);
  // The tab row covers 135 to 235 below the card's top, so the page begins 15 under it.
  page.Place(kTop, {960, 520}, {0, -250});
  return page;
}

// The currency word is both shown and compared: exactly "COINS" names the label CoinsOffer, and
// any other word gives CashOffer. The amount is only text; what is paid is up to the handler that
// the caller passes.
void VideoOffer(RectTransform& page, const std::string& what, const char* button,
                std::function<void()> onClick, Vec4 color) {
  MakeLabel(what == "COINS" ? "CoinsOffer" : "CashOffer", page, kTop, {900, 90}, {0, -40},
            "+1,000 " + what, Size::kTitle, TextAnchor::MiddleCenter, color, true);
  MakeLabel("OfferHint", page, kTop, {900, 60}, {0, -140}, "Watch a short video to earn them.",
            Size::kSmall, TextAnchor::MiddleCenter, Palette::kTextSoft);
  MakeButton(button, page, kTop, {520, 110}, {0, -240}, "WATCH VIDEO", std::move(onClick),
             Palette::kGold, Size::kBody);
}
}  // namespace

void BuildStorePanel(Home& home) {
  // The store component sits on the canvas object, not on this dialog, so hiding the dialog leaves
  // the component's own object active. It must exist before this call.
  Store* store = home.store;
  RectTransform& dialog = MakeDialog("StorePanel", *home.root, "STORE");
  RectTransform& card = CardOf(dialog);
  home.storePanel = &dialog.gameObject();
  store->storePanel = &dialog.gameObject();

  const HomeSprites& sprites = Sprites();
  store->selectedSprite = sprites.chosen;
  store->notSelectedSprite = sprites.notChosen;
  store->energyBarUp = sprites.cellFull;
  // The opening state is set by hand and has to stay consistent: the coins tab alone has the
  // chosen sprite, and the coins page alone is left active, while the other two pages are hidden
  // below.
  Button& coinsTab = MakeSpriteButton("CoinsTab", card, kTop, kTabSize, {-320, -135}, "COINS",
                                      Bind(store, &Store::OpenCoinsPanel), sprites.chosen);
  Button& cashTab = MakeSpriteButton("CashTab", card, kTop, kTabSize, {0, -135}, "CASH",
                                     Bind(store, &Store::OpenCashPanel), sprites.notChosen,
                                     Palette::kText);
  Button& energyTab = MakeSpriteButton("EnergyTab", card, kTop, kTabSize, {320, -135}, "ENERGY",
                                       Bind(store, &Store::OpenEnergyPanel), sprites.notChosen,
                                       Palette::kText);
  store->coinsButtonImage = coinsTab.gameObject().GetComponent<UiImage>();
  store->cashButtonImage = cashTab.gameObject().GetComponent<UiImage>();
  store->energyButtonImage = energyTab.gameObject().GetComponent<UiImage>();

  RectTransform& coins = MakeTab("CoinsPage", card);
  VideoOffer(coins, "COINS", "CoinsVideoButton", Bind(store, &Store::RewardCoinPack1),
             Palette::kGold);
  store->reward1Text = &MakeLabel("Reward1Text", coins, kTop, {300, 60}, {0, -370}, "0 / 1",
                                  Size::kSmall, TextAnchor::MiddleCenter, Palette::kTextSoft);
  RectTransform& cash = MakeTab("CashPage", card);
  VideoOffer(cash, "CASH", "CashVideoButton", Bind(store, &Store::RewardCashPack1),
             Palette::kCashGreen);
  cash.gameObject().SetActive(false);

  RectTransform& energy = MakeTab("EnergyPage", card);
  // The cells are created empty; the store receives the bar and, as energyBarUp, the full sprite
  // to draw the filled ones with.
  store->energyBar = &MakeEnergyBar("EnergyBar", energy, {0, -20});
  store->energyText = &MakeLabel("EnergyText", energy, kTop, {900, 70}, {0, -120}, "Energy Full",
                                 Size::kBody, TextAnchor::MiddleCenter, Palette::kText, true);
  // One hidden effect for each amount of energy on offer, both in the same spot. The choice below
  // knows only 1 and "not 1", so a third amount would overwrite energyAnim4.
  for (int points : {1, 4}) {
    Text& effect = MakeLabel("EnergyAnim" + std::to_string(points), energy, kTopRight, {160, 80},
                             {-10, -110}, "+" + std::to_string(points), Size::kHeading,
                             TextAnchor::MiddleCenter, Palette::kCashGreen, true);
    effect.gameObject().SetActive(false);
    (points == 1 ? store->energyAnim1 : store->energyAnim4) = &effect.gameObject();
  }
  // The amounts and the price in these two captions are plain text and are not passed to the
  // handlers, so they must be kept in step with what Store gives and charges.
  MakeButton("EnergyVideoButton", energy, kTop, {440, 110}, {-235, -230}, "+4 (VIDEO)",
             Bind(store, &Store::EnergyWithVideo), Palette::kGold, Size::kBody);
  MakeButton("EnergyCashButton", energy, kTop, {440, 110}, {235, -230}, "+1 FOR 100 CASH",
             Bind(store, &Store::EnergyWithCash), Palette::kButton, Size::kSmall);
  energy.gameObject().SetActive(false);

  store->coinsPanel = &coins.gameObject();
  store->cashPanel = &cash.gameObject();
  store->energyPanel = &energy.gameObject();
  MakeButton("StoreBackButton", card, kBottom, {300, 100}, {0, 30}, "BACK",
             Bind(store, &Store::Back), Palette::kButtonQuiet);
}

// Must run before WireDailyRewardAndStore, which copies the store's coin and cash labels into the
// daily reward. Being built after the store and settings dialogs, the bar is drawn over them.
void BuildTopBar(Home& home) {
  Store* store = home.store;
  RectTransform& bar = CreateUiObject("TopBar", *home.root);
  // The anchors span the parent's top edge, so a width delta of 0 means the full width of the
  // canvas, and only the height is a fixed size.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  bar.sizeDelta = {0, kTopBarHeight};
  // Builds one balance pill at a given distance from the right edge and returns its label. Pills
  // are 250 wide and stand at 20, 290 and 560, which leaves 20 between them.
  auto pill = [&](const char* name, float right, const Sprite& icon, Vec4 color) -> Text& {
    RectTransform& box = MakeBox(name, bar, kRight, {250, 80}, {-right, 0}, Palette::kPill);
    RectTransform& mark = MakeBox("Icon", box, kLeft, {56, 56}, {12, 0}, Vec4(1));
    mark.gameObject().GetComponent<UiImage>()->sprite = icon;
    return MakeLabel(std::string(name) + "Text", box, kRight, {170, 70}, {-12, 0}, "000",
                     Size::kSmall, TextAnchor::MiddleRight, color, true);
  };
  const HomeSprites& sprites = Sprites();
  Text& coins = pill("Coins", 20 + 2 * 270, sprites.coin, Palette::kGold);
  Text& cash = pill("Cash", 20 + 270, sprites.cash, Palette::kCashGreen);
  store->coinsText = &coins;
  store->cashText = &cash;
  Text& energy = pill("Energy", 20, sprites.cellFull, Palette::kText);
  // The pill helper would leave this label named "EnergyText", the same as the label on the
  // store's energy page; the new name keeps the two apart.
  energy.gameObject().SetName("EnergyCountText");
  // No store field points to this label, unlike the coin and cash ones; the counter component sits
  // on the label's own object.
  energy.gameObject().AddComponent<EnergyCounter>();
}

}  // namespace hs::content::home
