// "home": the menus over the harbour plaza. The main menu opens first (after the privacy
// policy on the first start); from there the mode panel (arena, then side), the bull and team
// showcase, the level grid and the loading screen lead into "m_game", while the store and the
// settings open over whatever is shown. Each panel is built by its own file (HomeUi.h); this
// one builds the camera and the backdrop, creates the components that several panels call,
// and wires the panels to one another and to the keyboard and pad.
#include "content/art/ArenaLook.h"
#include "content/art/MenuSet.h"
#include "content/scenes/DailyRewardPanel.h"
#include "content/scenes/HomeUi.h"
#include "content/scenes/SceneBuilders.h"
#include "content/scenes/PromoPanels.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraRotate.h"
#include "game/frontend/BullSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuNavigation.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/Settings.h"
#include "game/frontend/Store.h"
#include "game/services/DailyRewards.h"
#include "game/services/FortuneWheel.h"
#include "game/ads/RewardReceivers.h"

namespace hs::content {
namespace {
using namespace ui;
using namespace home;

CameraRotate& BuildCamera(GameObject& target) {
  GameObject& o = CreateGameObject("MenuCamera");
  Camera& camera = o.AddComponent<Camera>();
  camera.fieldOfView = 50;
  const Vec3 centre = target.transform().position();
  o.transform().SetRotation(EulerDegrees({10, -15, 0}));
  o.transform().SetPosition(centre - o.transform().forward() * 14.0f);
  CameraRotate& orbit = o.AddComponent<CameraRotate>();
  orbit.targetObject = &target;
  orbit.averageDistance = orbit.desiredDistance = 14;
  orbit.xDeg = -15;
  orbit.yDeg = 10;
  return orbit;
}

void BuildBackdrop(Home& home) {
  home.set = art::BuildMenuSet();
  home.set.root->AddComponent<art::ArenaLook>().look = art::StadiumSky();
  GameObject& sun = CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  home.camera = &BuildCamera(*home.set.menuTarget);
}

void WireMenu(Home& home) {
  MainMenu& menu = *home.menu;
  menu.policyPanel = home.policyPanel;
  menu.mainPanel = home.mainPanel;
  menu.modePanel = home.modePanel;
  menu.bullSelectionPanel = home.selectionPanel;
  menu.storePanel = home.storePanel;
  menu.settingsPanel = home.settingsPanel;
  menu.quitPanel = home.quitPanel;

  home.mode->mainPanel = home.mainPanel;
  home.mode->selectionPanel = home.selectionPanel;
  home.selection->modeSelectionPanel = home.modePanel;
  home.selection->levelSelectionPanel = home.levelPanel;
  home.selection->storePanel = home.storePanel;
  home.levels->bullSelectionPanel = home.selectionPanel;
}

// The daily reward pays its double into the store's balance labels, and a rewarded video
// watched outside a level and not for the double pays the store.
void WireDailyRewardAndStore(Home& home, const DailyRewardObjects& daily) {
  home.menu->dailyRewardPanel = daily.panel;
  if (DailyRewards* calendar = daily.calendar.Get()) {
    calendar->coinsText = home.store->coinsText;
    calendar->cashText = home.store->cashText;
  }
  RewardReceivers::Set(RewardReceivers::store, *home.store, [store = Ref<Store>(home.store)] {
    if (store) store->RewardUser();
  });
}

void WireNavigation(Home& home, const DailyRewardObjects& daily) {
  using Layer = MenuNavigation::Layer;
  MenuNavigation& nav = *home.navigation;
  auto hide = [](GameObject* o) { return HideOnPress(*o); };
  ModeSelection* mode = home.mode;
  nav.layers = {
      Layer{home.loadingPanel, nullptr},
      Layer{home.policyPanel, nullptr},  // the policy is answered, not dismissed
      Layer{home.quitPanel, Bind(home.menu, &MainMenu::QuitNo)},
      Layer{home.controlsPage, Bind(home.settings, &Settings::CloseControls)},
      Layer{home.settingsPanel, Bind(home.menu, &MainMenu::CloseSettings)},
      Layer{daily.wheel.Get(), [wheel = daily.fortuneWheel] {
              // Closing mid-spin would stop the spin before it pays.
              if (wheel && !wheel->isSpinning()) wheel->gameObject().SetActive(false);
            }},
      Layer{daily.panel.Get(), hide(daily.panel.Get())},
      Layer{home.flagVideoPanel, hide(home.flagVideoPanel)},
      Layer{home.notEnoughPanel, Bind(home.selection, &BullSelection::CloseNotEnoughCashPanel)},
      Layer{home.storePanel, Bind(home.store, &Store::Back)},
      Layer{home.energyPopup, hide(home.energyPopup)},
      Layer{home.levelPanel, Bind(home.levels, &LevelSelection::Back)},
      Layer{home.selectionPanel, Bind(home.selection, &BullSelection::Back)},
      Layer{home.modePanel,
            [ref = Ref<ModeSelection>(mode)] {
              if (!ref) return;
              if (ref->panel2 && ref->panel2->activeSelf()) {
                ref->Back2();
              } else {
                ref->Back();
              }
            }},
      Layer{home.mainPanel, Bind(home.menu, &MainMenu::Quit)},
  };
}

void BuildHome(Scene&) {
  Home home;
  BuildBackdrop(home);

  Canvas& canvas = MakeCanvas("HomeCanvas");
  home.root = canvas.gameObject().GetComponent<RectTransform>();
  GameObject& root = canvas.gameObject();
  home.menu = &root.AddComponent<MainMenu>();
  home.store = &root.AddComponent<Store>();
  home.navigation = &root.AddComponent<MenuNavigation>();

  // Drawn in this order: base panels, dialogs, the balance bar, then what covers everything.
  BuildMainPanel(home);
  PlaceHomePromoPanels(*home.mainPanel->GetComponent<RectTransform>());
  BuildModePanel(home);
  BuildSelectionPanel(home);
  BuildLevelPanel(home);
  BuildStorePanel(home);
  BuildSettingsPanel(home);
  BuildTopBar(home);
  // Over the pages, under the policy and quit dialogs: the policy is answered first.
  const DailyRewardObjects daily = BuildDailyReward(*home.root);
  BuildMenuDialogs(home);
  BuildLoadingPanel(home);
  home.navigation->focusRing = &MakeFocusRing(*home.root);

  WireMenu(home);
  WireDailyRewardAndStore(home, daily);
  WireNavigation(home, daily);
}

}  // namespace

void RegisterHomeScene() {
  SceneManager::Register(kHomeScene, BuildHome);
}

}  // namespace hs::content
