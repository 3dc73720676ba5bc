// The home scene's main panel and the main menu's two dialogs: the quit confirmation and the
// privacy-policy gate of the first start.
#include "content/scenes/HomeUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/MainMenu.h"

namespace hs::content::home {
using namespace ui;

namespace {
// The width of every full row; paired buttons derive theirs from it.
constexpr float kColumnWidth = 560;
constexpr float kRow = 100, kGap = 18;
constexpr int kPairFont = 30;  // "MORE GAMES" on one line in half the column
}  // namespace

// Needs home.root and home.menu to be set, since every button binds to the menu.
void BuildMainPanel(Home& home) {
  MainMenu* menu = home.menu;
  RectTransform& panel = MakeLayer("MainPanel", *home.root);
  home.mainPanel = &panel.gameObject();
  // Everything in one column at the left, so the plaza and the menu bull show beside it.
  RectTransform& column =
      CreateUiObject("Column", panel);
  // Lowered by half the top bar's height, which centres the column in the space beneath the bar.
  column.Place(kLeft, {kColumnWidth, 900}, {50, -kTopBarHeight / 2});
  MakeLabel("Title", column, kTop, {kColumnWidth, 120}, {0, 0}, "HORNSTORM", 76,
            TextAnchor::MiddleCenter, Palette::kGold, true);
  // A running cursor shared by both lambdas below: it starts 20 units under the 120-high title.
  float y = -140;
  // Places a button at the cursor, then moves the cursor down by its height plus the gap, so the
  // order of the calls is the order on screen. PLAY, 130 high at -140, puts STORE at -288.
  auto row = [&](const char* name, const char* caption, std::function<void()> onClick, Vec4 color,
                 float height = kRow) -> Button& {
    Button& b = MakeButton(name, column, kTop, {kColumnWidth, height}, {0, y}, caption,
                           std::move(onClick), color, Size::kBody);
    y -= height + kGap;
    return b;
  };
  row("PlayButton", "PLAY", Bind(menu, &MainMenu::Play), Palette::kButton, 130);
  row("StoreButton", "STORE", Bind(menu, &MainMenu::OpenStore), Palette::kGold);
  row("SettingsButton", "SETTINGS", Bind(menu, &MainMenu::OpenSettings), Palette::kButtonQuiet);
  // Two halves and one gap fill the column exactly: (560 - 18) / 2 = 271 each.
  const float half = (kColumnWidth - kGap) / 2;
  // Both buttons use the same y, anchored to opposite edges of the column, and the cursor moves
  // only once, after the second.
  auto pair = [&](const char* leftName, const char* leftCaption, std::function<void()> left,
                  const char* rightName, const char* rightCaption, std::function<void()> right) {
    MakeButton(leftName, column, kTopLeft, {half, 90}, {0, y}, leftCaption, std::move(left),
               Palette::kButtonQuiet, kPairFont);
    MakeButton(rightName, column, kTopRight, {half, 90}, {0, y}, rightCaption, std::move(right),
               Palette::kButtonQuiet, kPairFont);
    y -= 90 + kGap;
  };
  pair("RateUsButton", "RATE US", Bind(menu, &MainMenu::RateUs), "MoreGamesButton", "MORE GAMES",
       Bind(menu, &MainMenu::MoreGame));
  pair("PrivacyButton", "PRIVACY", Bind(menu, &MainMenu::PrivacyPolicy), "QuitButton", "QUIT",
       Bind(menu, &MainMenu::Quit));
  // The daily reward's slot, last so that while it is hidden the column has no gap: it shows
  // once a daily-reward panel is given to the menu.
  Button& daily = row("DailyRewardButton", "DAILY REWARD", Bind(menu, &MainMenu::OpenDailyReward),
                      Palette::kCashGreen);
  // Gives the menu the whole button object, so that it can switch the row on and off.
  menu->dailyRewardButton = &daily.gameObject();
}

// Both dialogs are children of the root, not of the main panel, so their visibility does not
// depend on that panel's. The buttons only call the menu; the panels themselves are handed out
// through home.
void BuildMenuDialogs(Home& home) {
  MainMenu* menu = home.menu;
  RectTransform& quit = MakeDialog("QuitPanel", *home.root, "QUIT", {900, 460});
  RectTransform& quitCard = CardOf(quit);
  MakeLabel("QuitText", quitCard, kCentre, {820, 90}, {0, 30}, "Leave Hornstorm?", Size::kBody);
  // Buttons 300 wide at -170 and 170 leave 40 units between YES and NO.
  MakeButton("QuitYesButton", quitCard, kBottom, {300, 100}, {-170, 40}, "YES",
             Bind(menu, &MainMenu::QuitYes), Palette::kButton);
  MakeButton("QuitNoButton", quitCard, kBottom, {300, 100}, {170, 40}, "NO",
             Bind(menu, &MainMenu::QuitNo), Palette::kButtonQuiet);
  home.quitPanel = &quit.gameObject();

  // Unlike the energy pop-up, this dialog gets no plain close button here: the choices added are
  // reading, accepting and declining.
  RectTransform& policy = MakeDialog("PolicyPanel", *home.root, "PRIVACY POLICY", {1000, 700});
  RectTransform& card = CardOf(policy);
  Text& text = MakeLabel("PolicyText", card, kTop, {900, 300}, {0, -150},
                         "Hornstorm keeps your progress and settings on this computer and "
                         "writes a local play log. Please read and accept the privacy policy "
                         "to play.",
                         Size::kSmall, TextAnchor::MiddleCenter, Palette::kText, false);
  text.lineSpacing = 1.1f;
  // Calls the same method as the main panel's PRIVACY button. Its offset of 170 clears the row
  // below, which reaches from 40 to 140, by 30 units.
  MakeButton("ReadPolicyButton", card, kBottom, {600, 90}, {0, 170}, "READ THE POLICY",
             Bind(menu, &MainMenu::PrivacyPolicy), Palette::kButtonQuiet, Size::kSmall);
  MakeButton("AcceptButton", card, kBottom, {380, 100}, {-210, 40}, "ACCEPT",
             Bind(menu, &MainMenu::AcceptPolicy), Palette::kButton);
  MakeButton("DeclineButton", card, kBottom, {380, 100}, {210, 40}, "DECLINE",
             Bind(menu, &MainMenu::DeclinePolicy), Palette::kButtonQuiet);
  home.policyPanel = &policy.gameObject();
}

}  // namespace hs::content::home
