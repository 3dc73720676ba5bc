/*
 * Carries settings between the widgets, the persistent store and the running engine. A handler
 * reads its widget, saves the value under its key and applies it at once, while opening the panel
 * copies stored values back into the widgets.
 */
#include "game/frontend/Settings.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Quality.h"
#include "engine/render/Screen.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/MenuKit.h"
#include "game/services/SoundManager.h"

namespace hs {

void Settings::OnEnable() {
  // Read again at each opening, since the window can change mode outside this panel; the rest runs
  // once, guarded by started_.
  if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(Screen::fullscreen());
  if (started_) return;
  started_ = true;
  SettingsStore& store = SettingsStore::Global();
  const int level = store.GetInt(kQualityKey, Quality::kMedium);
  // A stored level outside kLow to kHigh is ignored, so neither the highlight nor the engine's
  // quality changes.
  if (level >= Quality::kLow && level <= Quality::kHigh) SetQuality(level);
  // These calls only place the slider handles: no change callback fires, so nothing is saved or
  // sent to the audio here.
  if (soundSlider) soundSlider->SetValueWithoutNotify(store.GetFloat(kSoundKey, 0));
  if (musicSlider) musicSlider->SetValueWithoutNotify(store.GetFloat(kMusicKey, 1));
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(store.GetFloat(kEffectsKey, 1));
}

void Settings::SetQuality(int level) {
  const Ref<UiImage> images[] = {lowQualityImage, mediumQualityImage, highQualityImage};
  for (int i = 0; i < 3; ++i) {
    // Levels count from 1 and the array from 0: level 2 matches i = 1, the medium image, and the
    // other two get notSelected.
    if (images[i]) images[i]->sprite = i + 1 == level ? selected : notSelected;
  }
  SettingsStore::Global().SetInt(kQualityKey, level);
  Quality::Set(level);
  menus::Click();
}

void Settings::SetSound() {
  if (!soundSlider) return;
  const float volume = soundSlider->value();
  SettingsStore::Global().SetFloat(kSoundKey, volume);
  AudioListener::SetVolume(volume);
}

void Settings::SetMusic() {
  if (!musicSlider) return;
  const float volume = musicSlider->value();
  SettingsStore::Global().SetFloat(kMusicKey, volume);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->SetMusicFx(volume);
}

void Settings::SetEffects() {
  if (!effectsSlider) return;
  const float volume = effectsSlider->value();
  SettingsStore::Global().SetFloat(kEffectsKey, volume);
  if (SoundManager* sm = SoundManager::instance.Get()) sm->SetSoundFx(volume);
}

void Settings::SetFullscreen(bool on) {
  Screen::SetFullscreen(on);
  // A window manager may refuse; the toggle shows what the window really is.
  if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(Screen::fullscreen());
}

void Settings::OpenControls() {
  menus::Show(controlsPage);
  menus::Click();
}

void Settings::CloseControls() {
  menus::Hide(controlsPage);
  menus::Click();
}

void Settings::Back() {
  gameObject().SetActive(false);
}

}  // namespace hs
