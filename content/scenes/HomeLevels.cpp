// The arena and side pages of the mode panel, the level grid with its energy pop-up, and the
// loading screen the level loads behind.
#include "content/scenes/HomeUi.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/LevelRecords.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/Store.h"

namespace hs::content::home {
using namespace ui;

namespace {
// The grid's pitch is button plus gap, 180 units in both directions; the card size in MakeGrid is
// built from the same constants, so changing one here moves the buttons and resizes the card
// together.
constexpr float kLevelButton = 150, kLevelGap = 30;
constexpr int kColumns = 5;
// Far enough below the balance bar that a portrait screen's title clears the BACK button.
constexpr float kTitleDrop = kTopBarHeight + 125;

// Returns the page layer itself, so callers add their buttons and BACK button as siblings of the
// title and can show or hide the whole page through one object.
RectTransform& MakePage(const std::string& name, RectTransform& panel, const std::string& title) {
  RectTransform& page = MakeLayer(name, panel);
  MakeLabel("Title", page, kTop, {1000, 110}, {0, -kTitleDrop}, title, Size::kTitle,
            TextAnchor::MiddleCenter, Palette::kGold, true);
  return page;
}

// A level button: its caption (child 0) and its lock overlay (child 1).
Button& MakeLevelButton(RectTransform& grid, int i, LevelSelection* levels) {
  // Integer remainder and division turn the index into column and row: i = 7 gives column 2, row
  // 1, so x = 360 and y = -180. The division must stay in int before the cast, or rows would
  // become fractional. Y is negated because rows run downwards from the top-left corner.
  const float x = static_cast<float>(i % kColumns) * (kLevelButton + kLevelGap);
  const float y = -static_cast<float>(i / kColumns) * (kLevelButton + kLevelGap);
  // Names and captions count from 1, but the bound argument is the zero-based index: the button
  // "Level8" calls SelectLevel(7).
  Button& b = MakeButton("Level" + std::to_string(i + 1), grid, kTopLeft,
                         {kLevelButton, kLevelButton}, {x, y}, std::to_string(i + 1),
                         Bind(levels, &LevelSelection::SelectLevel, i), Palette::kButton,
                         Size::kHeading);
  RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
  // The number sits high enough to leave the lock's word below it.
  if (Transform* caption = b.transform().Find("Caption")) {
    // Shifts the caption relative to wherever MakeButton put it, so this has to run only once per
    // button.
    caption->gameObject().GetComponent<RectTransform>()->anchoredPosition.y += 20;
  }
  // Created after the button's caption, which is what makes the lock child 1. Adding another child
  // to the button before this line would break that numbering.
  RectTransform& lock = MakeBox("Lock", rt, kCentre, {kLevelButton, kLevelButton}, {0, 0},
                                {0.05f, 0.06f, 0.1f, 0.72f});
  // The overlay is exactly as large as the button, so as a raycast target it would catch the
  // presses meant for the button. It is therefore purely visual and blocks nothing by itself.
  lock.gameObject().GetComponent<UiImage>()->raycastTarget = false;
  MakeLabel("LockText", lock, kBottom, {kLevelButton, 40}, {0, 4}, "LOCKED", 30,
            TextAnchor::MiddleCenter, Palette::kTextSoft, true);
  return b;
}

// Appends to the buttons list without clearing it, so the list has to arrive empty for position i
// to hold level i. The returned object is the card, parent of all the cells, so hiding it hides
// the whole grid.
GameObject& MakeGrid(const std::string& name, RectTransform& panel, int count,
                     LevelSelection* levels, std::vector<Ref<Button>>& buttons) {
  // Rounds up so that a partly filled last row still gets its height: 10 levels need 2 rows, 11
  // need 3. Count must be at least 1, since zero rows would make the height below negative.
  const int rows = (count + kColumns - 1) / kColumns;
  // Gaps are counted only between buttons: five columns give 5 * 150 + 4 * 30 = 870 wide, and two
  // rows give 330 high.
  const Vec2 size{kColumns * kLevelButton + (kColumns - 1) * kLevelGap,
                  static_cast<float>(rows) * kLevelButton +
                      static_cast<float>(rows - 1) * kLevelGap};
  // A dark card under the grid keeps the numbers readable over the showcase.
  RectTransform& grid =
      MakeBox(name, panel, kCentre, size + Vec2(60), {0, -kTopBarHeight / 2 - 40}, Palette::kPill);
  // An inner box of the exact grid size, centred in the larger card, leaves an even 30-unit
  // margin, and its top-left corner is the origin for the button positions.
  RectTransform& cells = CreateUiObject("Cells", grid);
  cells.Place(kCentre, size);
  for (int i = 0; i < count; ++i) buttons.emplace_back(&MakeLevelButton(cells, i, levels));
  return grid.gameObject();
}
}  // namespace

void BuildModePanel(Home& home) {
  RectTransform& panel = MakeLayer("ModePanel", *home.root);
  // Both pages' buttons bind to this component's address, so it is added before either page is
  // built.
  ModeSelection& mode = panel.gameObject().AddComponent<ModeSelection>();
  home.mode = &mode;
  home.modePanel = &panel.gameObject();

  RectTransform& arenas = MakePage("ArenaPage", panel, "CHOOSE AN ARENA");
  const char* names[] = {"StadiumButton", "StreetButton", "SeesawButton"};
  const char* captions[] = {"STADIUM", "STREET", "SEESAW"};
  const Vec4 colors[] = {Palette::kButton, Palette::kGold, Palette::kCashGreen};
  // The index is both the position and the mode number passed to SelectMode, so the order of the
  // three arrays matters: reordering them changes which arena a number stands for. The offsets
  // come out as -330, 0 and 330, leaving 30 units between buttons.
  for (int i = 0; i < 3; ++i) {
    MakeButton(names[i], arenas, kCentre, {300, 300},
               {static_cast<float>(i - 1) * 330, -kTopBarHeight / 2}, captions[i],
               Bind(&mode, &ModeSelection::SelectMode, i), colors[i], Size::kBody);
  }
  MakeBackButton(arenas, Bind(&mode, &ModeSelection::Back));

  RectTransform& sides = MakePage("SidePage", panel, "CHOOSE A SIDE");
  // The side numbers run against the left-to-right order: the left button passes 1 for the bull,
  // the right one 0 for the human.
  MakeButton("BullSideButton", sides, kCentre, {440, 300}, {-240, -kTopBarHeight / 2}, "BULL",
             Bind(&mode, &ModeSelection::SelectCharacterType, 1), Palette::kButton,
             Size::kHeading);
  MakeButton("HumanSideButton", sides, kCentre, {440, 300}, {240, -kTopBarHeight / 2}, "HUMAN",
             Bind(&mode, &ModeSelection::SelectCharacterType, 0), Palette::kGold, Size::kHeading);
  MakeBackButton(sides, Bind(&mode, &ModeSelection::Back2));
  // Only the side page is switched off, so the arena page is the one that shows when the panel is
  // first activated.
  sides.gameObject().SetActive(false);

  mode.panel1 = &arenas.gameObject();
  mode.panel2 = &sides.gameObject();
  panel.gameObject().SetActive(false);
}

// Needs home.root and home.store to be set already, and sets home.levels, which BuildLoadingPanel
// relies on.
void BuildLevelPanel(Home& home) {
  RectTransform& panel = MakeLayer("LevelPanel", *home.root);
  LevelSelection& levels = panel.gameObject().AddComponent<LevelSelection>();
  home.levels = &levels;
  home.levelPanel = &panel.gameObject();
  MakeLabel("Title", panel, kTop, {1000, 110}, {0, -kTitleDrop}, "CHOOSE A LEVEL",
            Size::kTitle, TextAnchor::MiddleCenter, Palette::kGold, true);
  // Both grids are centred on the same spot and neither is hidden here, so choosing which one
  // shows is left to other code. The number of buttons comes from LevelCounts, not from the 10 or
  // 15 in the names.
  levels.scrollView10Levels =
      &MakeGrid("Levels10", panel, LevelCounts::kOther, &levels, levels.levelButtons10);
  levels.scrollView15Levels =
      &MakeGrid("Levels15", panel, LevelCounts::kStreet, &levels, levels.levelButtons15);
  MakeBackButton(panel, Bind(&levels, &LevelSelection::Back));

  // The energy pop-up: the store's copy of its energy display, with its two ways to refill.
  RectTransform& popup = MakeDialog("EnergyPopup", panel, "OUT OF ENERGY", {1000, 640});
  RectTransform& card = CardOf(popup);
  home.energyPopup = &popup.gameObject();
  MakeLabel("EnergyPopupHint", card, kTop, {900, 70}, {0, -140},
            "Every level costs one energy point.", Size::kSmall, TextAnchor::MiddleCenter,
            Palette::kTextSoft);
  Store* store = home.store;
  store->energyBarPopup = &MakeEnergyBar("EnergyBarPopup", card, {0, -230});
  store->energyTextPopup = &MakeLabel("EnergyTextPopup", card, kTop, {900, 70}, {0, -330},
                                      "Energy Full", Size::kBody, TextAnchor::MiddleCenter,
                                      Palette::kText, true);
  // Both effects share one position and start hidden. The number forms the name and the text and
  // picks the store field: 4 makes "EnergyAnim4Popup" reading "+4", kept in energyAnim4Popup.
  for (int points : {1, 4}) {
    Text& effect = MakeLabel("EnergyAnim" + std::to_string(points) + "Popup", card, kTopRight,
                             {160, 80}, {-30, -140}, "+" + std::to_string(points),
                             Size::kHeading, TextAnchor::MiddleCenter, Palette::kCashGreen, true);
    effect.gameObject().SetActive(false);
    (points == 1 ? store->energyAnim1Popup : store->energyAnim4Popup) = &effect.gameObject();
  }
  // The amounts and the price are caption text only; nothing is passed to the store's methods, so
  // the captions must be kept in step with them by hand.
  MakeButton("EnergyVideoButton", card, kBottom, {380, 100}, {-300, 40}, "+4 (VIDEO)",
             Bind(store, &Store::EnergyWithVideo), Palette::kGold, Size::kSmall);
  MakeButton("EnergyCashButton", card, kBottom, {380, 100}, {100, 40}, "+1 FOR 100 CASH",
             Bind(store, &Store::EnergyWithCash), Palette::kButton, Size::kSmall);
  MakeButton("EnergyCloseButton", card, kBottom, {180, 100}, {390, 40}, "CLOSE",
             HideOnPress(popup.gameObject()), Palette::kButtonQuiet, Size::kSmall);
  // The same object as home.energyPopup, given to the level selection as well.
  levels.energyBarPanel = &popup.gameObject();
  panel.gameObject().SetActive(false);
}

// Must run after BuildLevelPanel, because it writes through home.levels. The panel hangs from the
// root rather than the level panel, so hiding the level panel does not hide it.
void BuildLoadingPanel(Home& home) {
  RectTransform& panel = MakeLayer("LoadingPanel", *home.root);
  panel.gameObject().AddComponent<UiImage>().color = {0.06f, 0.07f, 0.11f, 1};
  MakeLabel("LoadingText", panel, kCentre, {1000, 120}, {0, 80}, "LOADING...", Size::kTitle,
            TextAnchor::MiddleCenter, Palette::kGold, true);
  Slider& slider = MakeSlider("LoadingSlider", panel, kCentre, {900, 60}, {0, -40});
  // The slider only displays progress; the player must not be able to drag it.
  slider.SetInteractable(false);
  home.levels->loadingPanel = &panel.gameObject();
  home.levels->loadingSlider = &slider;
  home.loadingPanel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

}  // namespace hs::content::home
