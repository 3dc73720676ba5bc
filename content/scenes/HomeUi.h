#pragma once
// The parts of the home scene shared by its panel builders (HomeScene.cpp builds the scene
// and wires the panels together; one file builds each panel).
#include <functional>
#include <string>
#include <vector>

#include "content/art/MenuSet.h"
#include "content/scenes/SceneUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace hs {
class BullSelection;
class CameraRotate;
class LevelSelection;
class MainMenu;
class MenuNavigation;
class ModeSelection;
class RectTransform;
class Settings;
class Slider;
class Store;
class Toggle;
}  // namespace hs

namespace hs::content::home {

// Anchors, as SceneUi's Place takes them.
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f},
    kCentre{0.5f, 0.5f}, kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// The balance bar's height; base panels keep their widgets below it.
inline constexpr float kTopBarHeight = 110;
// A dialog's card, at most, so that it fits a portrait screen's 1080 layout units across and
// stays clear of the balance bar on a landscape one.
inline constexpr Vec2 kDialogSize{1000, 840};
inline constexpr Vec2 kDialogOffset{0, -kTopBarHeight / 2};

struct Home {
  RectTransform* root = nullptr;
  art::MenuSet set;
  CameraRotate* camera = nullptr;

  MainMenu* menu = nullptr;
  Settings* settings = nullptr;
  ModeSelection* mode = nullptr;
  LevelSelection* levels = nullptr;
  BullSelection* selection = nullptr;
  Store* store = nullptr;
  MenuNavigation* navigation = nullptr;

  // Panels by the names the scene gives them, for the panels that open one another.
  GameObject* mainPanel = nullptr;
  GameObject* policyPanel = nullptr;
  GameObject* quitPanel = nullptr;
  GameObject* settingsPanel = nullptr;
  GameObject* controlsPage = nullptr;
  GameObject* modePanel = nullptr;
  GameObject* selectionPanel = nullptr;
  GameObject* levelPanel = nullptr;
  GameObject* loadingPanel = nullptr;
  GameObject* energyPopup = nullptr;
  GameObject* storePanel = nullptr;
  GameObject* notEnoughPanel = nullptr;
  GameObject* flagVideoPanel = nullptr;
};

// Calls `method` on `target` when pressed, if the target still exists.
template <class T>
std::function<void()> Bind(T* target, void (T::*method)()) {
  return [ref = Ref<T>(target), method] {
    if (ref) (ref.Get()->*method)();
  };
}
template <class T>
std::function<void()> Bind(T* target, void (T::*method)(int), int argument) {
  return [ref = Ref<T>(target), method, argument] {
    if (ref) (ref.Get()->*method)(argument);
  };
}
// Hides `object` when pressed.
std::function<void()> HideOnPress(GameObject& object);

// A dialog: the dimmed backdrop and its card below `parent`, hidden.
RectTransform& MakeDialog(const std::string& name, RectTransform& parent, const std::string& title,
                          Vec2 size = kDialogSize);
// The "BACK" button at a base panel's top-left corner, below the balance bar.
GameObject& MakeBackButton(RectTransform& panel, std::function<void()> onClick,
                           const std::string& name = "BackButton");
// A horizontal slider 0..1 with its track, fill and handle.
Slider& MakeSlider(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset);
// An on/off switch showing "ON" while on.
Toggle& MakeToggle(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset);
// A button whose look is a sprite (tabs, quality choices), starting as `look`.
Button& MakeSpriteButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                         Vec2 offset, const std::string& caption, std::function<void()> onClick,
                         const Sprite& look, Vec4 captionColor = ui::Palette::kButtonText);
// Ten cells in a row, as the store's energy bars have them.
GameObject& MakeEnergyBar(const std::string& name, RectTransform& parent, Vec2 offset);

// Sprites of the home scene's UI, built once.
struct HomeSprites {
  Sprite chosen, notChosen, cellEmpty, cellFull, coin, cash;
};
const HomeSprites& Sprites();

// The panel builders, in the order the scene calls them.
void BuildMainPanel(Home& home);
void BuildModePanel(Home& home);
void BuildSelectionPanel(Home& home);
void BuildLevelPanel(Home& home);
void BuildStorePanel(Home& home);
void BuildSettingsPanel(Home& home);
void BuildTopBar(Home& home);
void BuildMenuDialogs(Home& home);  // quit and the privacy policy, over everything but loading
void BuildLoadingPanel(Home& home);

}  // namespace hs::content::home
