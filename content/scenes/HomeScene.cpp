// "home": the front page. It shows the balances and the energy, and starts the first level of
// any arena and side.
#include <string>

#include "content/scenes/SceneBuilders.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "game/core/DatabaseManager.h"
#include "game/core/NumberText.h"
#include "game/services/EnergyRefill.h"
#include "game/services/SoundManager.h"

namespace hs::content {
namespace {
using namespace ui;

// Keeps the balance labels current and starts levels.
class HomeMenu : public Component {
 public:
  // These are empty when the component is added and are set by BuildHome afterwards. Refresh tests
  // each one, so a missing label is skipped.
  Ref<Text> coinsText;
  Ref<Text> cashText;
  Ref<Text> energyText;

  void Awake() override {
    // A level left from its pause panel hands over at time scale 0.
    Time::SetTimeScale(1);
    // The managers come from the boot scene. If this page is opened without it, the music change
    // is skipped and the page still works.
    if (SoundManager* sm = SoundManager::instance.Get()) sm->ChangeBGMusic(sm->menuBgClip);
    Refresh();
  }
  // Reads the balances every frame instead of waiting for a notification, so energy that changes
  // while the page is open shows up without further wiring.
  void Update() override { Refresh(); }

  // Static, so the buttons need no handle to the menu. The selection is written only after the
  // energy test passes, so a refused start leaves the previous one untouched.
  static void Play(Environment environment, CharacterType side) {
    DatabaseManager* db = DatabaseManager::instance.Get();
    if (!db) return;
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayOneShotClip(sm->buttonClickClip);
    // Only tests the energy and takes none. Without an EnergyRefill the test is skipped and the
    // level may start.
    if (EnergyRefill::instance && EnergyRefill::instance->energyPoints <= 0) {
      Toast::Show("Not Enough Energy");
      return;
    }
    // All three values must be written before LoadScene, because the gameplay scene picks its
    // arena from them while it is being built. Levels count from 0.
    db->SetCurrentMode(environment);
    db->SetCurrentCharacterType(side);
    db->SetCurrentLevel(0);
    SceneManager::LoadScene(kGameScene);
  }

 private:
  void Refresh() {
    if (const DatabaseManager* db = DatabaseManager::instance.Get()) {
      if (coinsText) coinsText->text = MoneyText(db->GetCoins());
      if (cashText) cashText->text = MoneyText(db->GetCash());
    }
    if (energyText && EnergyRefill::instance) {
      // The 10 is fixed text, equal to the ten cells of the gameplay scene's energy bar; it does
      // not follow a limit set elsewhere.
      energyText->text = "Energy " + std::to_string(EnergyRefill::instance->energyPoints) + "/10";
    }
  }
};

struct Choice {
  const char* name;
  const char* caption;
  Environment environment;
  CharacterType side;
};
// Order matters: BuildHome places and colours the buttons by index, so the first three must be the
// bull's and the last three the human's, with the arenas in the same sequence.
constexpr Choice kChoices[] = {
    {"StadiumBull", "STADIUM - BULL", Environment::Stadium, CharacterType::Bull},
    {"StreetBull", "STREET - BULL", Environment::Street, CharacterType::Bull},
    {"SeesawBull", "SEESAW - BULL", Environment::Seesaw, CharacterType::Bull},
    {"StadiumPlayer", "STADIUM - HUMAN", Environment::Stadium, CharacterType::Player},
    {"StreetPlayer", "STREET - HUMAN", Environment::Street, CharacterType::Player},
    {"SeesawPlayer", "SEESAW - HUMAN", Environment::Seesaw, CharacterType::Player},
};

void BuildHome(Scene&) {
  GameObject& camera = CreateGameObject("MenuCamera");
  Camera& cam = camera.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = {0.12f, 0.10f, 0.16f, 1};

  Canvas& canvas = MakeCanvas("HomeCanvas");
  RectTransform& root = *canvas.gameObject().GetComponent<RectTransform>();
  // Added before its labels exist, which is fine because objects built by a scene are awoken only
  // after the builder returns.
  HomeMenu& menu = canvas.gameObject().AddComponent<HomeMenu>();

  MakeLabel("Title", root, {0.5f, 1}, {1400, 160}, {0, -70}, "HORNSTORM", 110,
            TextAnchor::MiddleCenter, Palette::kGold, true);
  MakeLabel("Subtitle", root, {0.5f, 1}, {1400, 70}, {0, -220}, "Choose your arena and side",
            Size::kBody, TextAnchor::MiddleCenter, Palette::kTextSoft, false);

  RectTransform& balances =
      MakeBox("Balances", root, {1, 1}, {420, 250}, {-30, -30}, Palette::kPill);
  menu.coinsText = &MakeLabel("CoinsText", balances, {0.5f, 1}, {380, 70}, {0, -15}, "000",
                              Size::kBody, TextAnchor::MiddleRight, Palette::kGold, true);
  menu.cashText = &MakeLabel("CashText", balances, {0.5f, 1}, {380, 70}, {0, -90}, "000",
                             Size::kBody, TextAnchor::MiddleRight, Palette::kCashGreen, true);
  menu.energyText = &MakeLabel("EnergyCountText", balances, {0.5f, 1}, {380, 70}, {0, -165}, "",
                               Size::kSmall, TextAnchor::MiddleRight, Palette::kText, true);
  MakeLabel("CoinsCaption", balances, {0, 1}, {160, 70}, {20, -15}, "Coins", Size::kSmall,
            TextAnchor::MiddleLeft, Palette::kTextSoft, false);
  MakeLabel("CashCaption", balances, {0, 1}, {160, 70}, {20, -90}, "Cash", Size::kSmall,
            TextAnchor::MiddleLeft, Palette::kTextSoft, false);

  // Two rows of three: the bull side above, the human side below.
  for (int i = 0; i < 6; ++i) {
    const Choice& c = kChoices[i];
    // i % 3 - 1 gives columns -1, 0 and 1, so 520 wide buttons stand 560 apart with gaps of 40.
    // For i = 4 this is x 0, y -140: STREET - HUMAN, middle of the lower row.
    const Vec2 offset{static_cast<float>(i % 3 - 1) * 560, i < 3 ? 40.0f : -140.0f};
    MakeButton(
        c.name, root, {0.5f, 0.5f}, {520, 140}, offset, c.caption,
        [c] { HomeMenu::Play(c.environment, c.side); }, i < 3 ? Palette::kButton : Palette::kGold,
        Size::kBody);
  }
}

}  // namespace

void RegisterHomeScene() {
  SceneManager::Register(kHomeScene, BuildHome);
}

}  // namespace hs::content
