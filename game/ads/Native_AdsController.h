#pragma once
// Fills a native-ad panel from the primary network's native ads: headline, body, the first
// image, the call-to-action text (whose parent is the tap area) and the ad-choices logo.
//
// Each delivered ad has exactly one owner at a time: `nativeAd` holds a freshly delivered ad
// until the next frame shows it, then `newNativeAd` holds the ad on show, and each is
// destroyed once, when it is replaced. A load that is in flight is never started again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/adnetworks/PrimarySdk.h"

namespace hs {

class GameObject;
class Text;
class UiImage;

class Native_AdsController : public Component {
 public:
  enum class AdStatus { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

  static inline std::string nativeAdsID = "native-ad-unit";

  AdStatus adStatus = AdStatus::FirstCall;
  bool unifiedNativeAdLoaded = false;
  std::shared_ptr<adnet::NativeAd> nativeAd;     // delivered, not yet shown
  std::shared_ptr<adnet::NativeAd> newNativeAd;  // on show in the panel
  Ref<UiImage> mainImage;
  Ref<UiImage> adChoice;
  Ref<Text> headline;
  Ref<Text> mainBodyText;
  Ref<Text> text_btn;
  Ref<GameObject> nativePanel;
  Ref<UiImage> iconTexture;
  Ref<GameObject> installButton;
  std::vector<Ref<GameObject>> imageObjs;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void RequestNativeAd();
  void HandleUnifiedNativeAdLoaded(std::shared_ptr<adnet::NativeAd> ad);
  void HandleNativeAdFailedToLoad(const std::string& message);

 private:
  std::shared_ptr<adnet::AdLoader> loader_;
};

}  // namespace hs
