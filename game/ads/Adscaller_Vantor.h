#pragma once
// Placed on a panel: each time the panel is enabled it checks the connection and then, by
// `adLocation`, tries an interstitial, a video or else an interstitial, or (Video) the short
// end-of-level sequence of interstitial and video attempts of AdsIds_Vantor's table.
//
// The gameplay scene enables its end-of-level caller in the very frame that loads the next
// scene, while the connection check answers frames later. With `surviveSceneLoad` set the
// caller moves itself to the kept scene when enabled, acts on the answer there, and removes
// its own object once done (or at once when the check was refused), so the answer always
// finds it. The check's callback holds it by weak handle: a caller that is gone is skipped.
#include "engine/core/Component.h"
#include "game/ads/AdsTypes.h"

namespace hs {

class AdsManager_Vantor;

class Adscaller_Vantor : public Component {
 public:
  AdLocation adLocation = AdLocation::Video;
  bool surviveSceneLoad = false;  // scene data; for a caller whose scene is about to go
  int count = 0;

  void OnEnable() override;

  void WaitToAdLoad();
  void InternetResponce(bool reachable);
  void AdsCall();
  void AdSequence();
  void AdCallMnager(int code);
  void PrimaryInterstitial();
  void VideoAd();
  void ShowInterstitial();
  void ShowVideoOrInterstitial();

 private:
  void Done();
  void Step(const char* what, bool (AdsManager_Vantor::*available)() const,
            void (AdsManager_Vantor::*show)());
};

}  // namespace hs
