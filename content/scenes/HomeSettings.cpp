// The settings dialog (quality, volumes, full screen) and its page of controls.
#include "content/scenes/HomeUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/Settings.h"

namespace hs::content::home {
using namespace ui;

namespace {
constexpr float kLabelWidth = 300, kRowHeight = 100;

// Gives the top of a row, measured down from the card's top left corner: row 0 is at -150, row 1
// at -264 and row 4 at -606. Rows are 100 high with a gap of 14.
float RowY(int row) {
  return -150 - static_cast<float>(row) * (kRowHeight + 14);
}

// Labels span x 40 to 340, which leaves 40 before the controls that start at x 380.
void RowLabel(RectTransform& card, const std::string& name, const std::string& text, int row) {
  MakeLabel(name, card, kTopLeft, {kLabelWidth, kRowHeight}, {40, RowY(row)}, text, Size::kBody,
            TextAnchor::MiddleLeft, Palette::kTextSoft, true);
}

Slider& VolumeRow(RectTransform& card, const std::string& name, const std::string& label, int row,
                  std::function<void()> onChange) {
  RowLabel(card, name + "Label", label, row);
  Slider& slider =
      MakeSlider(name + "Slider", card, kTopLeft, {580, kRowHeight}, {380, RowY(row)});
  // The slider's new value is dropped here because the handlers are bound without arguments. The
  // caller therefore stores the returned slider in Settings, where the value can be read.
  slider.onValueChanged.AddListener([onChange = std::move(onChange)](float) { onChange(); });
  return slider;
}

// The page hangs on the canvas root, not inside the settings dialog, so it has to be built after
// that dialog to be drawn over it.
void BuildControlsPage(Home& home, Settings& settings) {
  RectTransform& page = MakeDialog("ControlsPage", *home.root, "CONTROLS");
  RectTransform& card = CardOf(page);
  const char* keyboard =
      "KEYBOARD\nW A S D / arrows: steer\nSpace / Ctrl: charge\nEsc: pause, back\nArrows + Enter: "
      "menus";
  const char* pad = "GAMEPAD\nLeft stick: steer\nA / X: charge\nStart: pause\nD-pad + A, B: menus";
  for (int i = 0; i < 2; ++i) {
    // Two columns of 450: the keyboard text at x 30 to 480, the pad text at x 520 to 970.
    Text& text = MakeLabel(i == 0 ? "KeyboardControls" : "PadControls", card, kTopLeft,
                           {450, 480}, {30 + static_cast<float>(i) * 490, -150},
                           i == 0 ? keyboard : pad, Size::kSmall, TextAnchor::UpperLeft,
                           Palette::kText, false);
    text.lineSpacing = 1.25f;
  }
  MakeButton("ControlsBackButton", card, kBottom, {300, 100}, {0, 30}, "BACK",
             Bind(&settings, &Settings::CloseControls), Palette::kButtonQuiet);
  // Settings gets the page to open and close it; Home gets it so that WireNavigation can give it a
  // layer of its own, ahead of the settings panel's.
  settings.controlsPage = &page.gameObject();
  home.controlsPage = &page.gameObject();
}
}  // namespace

void BuildSettingsPanel(Home& home) {
  RectTransform& dialog = MakeDialog("SettingsPanel", *home.root, "SETTINGS");
  RectTransform& card = CardOf(dialog);
  Settings& settings = dialog.gameObject().AddComponent<Settings>();
  home.settings = &settings;
  home.settingsPanel = &dialog.gameObject();

  const HomeSprites& sprites = Sprites();
  settings.selected = sprites.chosen;
  settings.notSelected = sprites.notChosen;
  RowLabel(card, "QualityLabel", "Quality", 0);
  // These four arrays run in parallel: entry i gives the name, caption, handler and image field of
  // one button, so a new quality level needs an entry in each and a higher loop bound.
  const char* names[] = {"LowQualityButton", "MediumQualityButton", "HighQualityButton"};
  const char* captions[] = {"LOW", "MEDIUM", "HIGH"};
  void (Settings::*handlers[])() = {&Settings::SetLowQuality, &Settings::SetMediumQuality,
                                    &Settings::SetHighQuality};
  Ref<UiImage>* images[] = {&settings.lowQualityImage, &settings.mediumQualityImage,
                            &settings.highQualityImage};
  // The buttons start at x 380, 578 and 776, 13 apart. All three begin with the unchosen sprite;
  // nothing here marks the current quality.
  for (int i = 0; i < 3; ++i) {
    Button& b = MakeSpriteButton(names[i], card, kTopLeft, {185, kRowHeight},
                                 {380 + static_cast<float>(i) * 198, RowY(0)}, captions[i],
                                 Bind(&settings, handlers[i]), sprites.notChosen, Palette::kText);
    *images[i] = b.gameObject().GetComponent<UiImage>();
  }
  settings.soundSlider = &VolumeRow(card, "Sound", "Sound", 1, Bind(&settings, &Settings::SetSound));
  settings.musicSlider = &VolumeRow(card, "Music", "Music", 2, Bind(&settings, &Settings::SetMusic));
  settings.effectsSlider =
      &VolumeRow(card, "Effects", "Effects", 3, Bind(&settings, &Settings::SetEffects));
  RowLabel(card, "FullscreenLabel", "Full screen", 4);
  Toggle& fullscreen = MakeToggle("FullscreenToggle", card, kTopLeft, {185, kRowHeight},
                                  {380, RowY(4)});
  fullscreen.onValueChanged.AddListener(
      [ref = Ref<Settings>(&settings)](bool on) {
        if (ref) ref->SetFullscreen(on);
      });
  settings.fullscreenToggle = &fullscreen;
  MakeButton("ControlsButton", card, kBottom, {380, 100}, {-210, 30}, "CONTROLS",
             Bind(&settings, &Settings::OpenControls), Palette::kButtonQuiet);
  // This button calls Settings::Back, while the keyboard and pad close the same panel through
  // MainMenu::CloseSettings, so a change to how the panel closes has to cover both.
  MakeButton("SettingsBackButton", card, kBottom, {380, 100}, {210, 30}, "BACK",
             Bind(&settings, &Settings::Back), Palette::kButton);
  BuildControlsPage(home, settings);
}

}  // namespace hs::content::home
