#pragma once
// The settings panel: graphics quality (low, medium, high: stored under "QualityLevel" and
// applied at once), the master volume "Sound", the music and effects volumes "MusicVolume"
// and "SoundVolume", full screen, and a page listing the keyboard and pad controls.
//
// The panel's first enable in a home-scene load applies the stored quality (default medium)
// through its button handler, highlight and click included, and puts the stored volumes on
// the sliders; later openings in the same load change nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace hs {

class Slider;
class Toggle;

class Settings : public Component {
 public:
  static constexpr const char kQualityKey[] = "QualityLevel";
  static constexpr const char kSoundKey[] = "Sound";
  static constexpr const char kMusicKey[] = "MusicVolume";
  static constexpr const char kEffectsKey[] = "SoundVolume";

  Ref<UiImage> lowQualityImage, mediumQualityImage, highQualityImage;
  Sprite selected, notSelected;
  Ref<Slider> soundSlider;
  Ref<Slider> musicSlider;
  Ref<Slider> effectsSlider;
  Ref<Toggle> fullscreenToggle;
  Ref<GameObject> controlsPage;

  void OnEnable() override;

  void SetLowQuality() { SetQuality(1); }
  void SetMediumQuality() { SetQuality(2); }
  void SetHighQuality() { SetQuality(3); }
  void SetSound();
  void SetMusic();
  void SetEffects();
  void SetFullscreen(bool on);
  void OpenControls();
  void CloseControls();
  void Back();

 private:
  void SetQuality(int level);
  bool started_ = false;
};

}  // namespace hs
