#pragma once
// The full-screen ad: a screen of ours over everything, labelled ADVERTISEMENT, with the
// network's name, a countdown, a progress bar and a close button (the object "AdCloseButton",
// which QA scripts click by name). It runs on unscaled time and blocks every pointer below it.
//
// Closing before the countdown ends is a skip; an ad that ran to its end waits for the close
// button and then closes itself after `lingerSeconds`, so an unattended run never stalls.
// It lives in the scene kept across loads: a scene change behind it does not cut it short.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/adnetworks/AdNetwork.h"

namespace hs {
class Text;
class UiImage;
}  // namespace hs

namespace hs::adnet {

struct AdScreenOptions {
  std::string network;
  AdFormat format = AdFormat::Interstitial;
  float seconds = 5;
  // The simulated viewer closes the ad this many seconds in (the "skip" fill mode).
  std::optional<float> viewerClosesAfter;
  float lingerSeconds = 4;
  int sortingOrder = 1000;
};

class AdScreen : public Component {
 public:
  static constexpr const char kObjectName[] = "AdScreen";
  static constexpr const char kCloseButtonName[] = "AdCloseButton";

  // Builds the screen and starts its countdown; `onClosed` runs once, after the screen is
  // taken down (from Close or from the screen's own ending).
  static AdScreen& Open(const AdScreenOptions& options, std::function<void(ShowResult)> onClosed);

  const AdScreenOptions& options() const { return options_; }
  float elapsed() const { return elapsed_; }
  // The countdown ran out: closing now counts as watched to the end.
  bool finished() const { return elapsed_ >= options_.seconds; }
  bool closed() const { return closed_; }

  // The close button: Finished after the countdown, Skipped before it.
  void Close();

  void Update() override;

 private:
  void Refresh();
  void End(ShowResult result);

  AdScreenOptions options_;
  std::function<void(ShowResult)> onClosed_;
  float elapsed_ = 0;
  bool closed_ = false;
  Ref<Text> countdown_;
  Ref<Text> closeCaption_;
  Ref<UiImage> progress_;
};

}  // namespace hs::adnet
