#pragma once
// The promoted-game panels. Each handler class keeps its own cached descriptor and icons in the
// cache folder, shows the cache at once when a panel starts, downloads the descriptor at most
// once per run of the game, and replaces the cache only when the server's "Version" is
// strictly greater. One randomly chosen app is shown as an icon whose button opens that app's
// store page through Application::OpenURL.
//
// The five single-app classes differ only in their files, log prefix, show step and whether a
// press is reported:
//
//   class                        cache file                  icon prefix          report
//   SelfCrossPromotionHandler    Marrowby_SelfCrossPromo.json  SelfCrossPromo_      -
//   NativeAdsHandler             Marrowby_NativeAds.json       NativeAds_           game_link1
//   GameLink2Handler             GameLink2_NativeAds.json      Gamelink2NativeAds_  game_link2
//   GameLink3Handler             GameLink3_NativeAds.json      Gamelink3NativeAds_  -
//   IconLinkHandler              icon_Ads.json                 IconAds_             -
//
// Everything from outside is bounded (PromoSettings): a descriptor or icon that times out, is
// too big, has the wrong type, does not parse, or is not a PNG within the icon limits is one
// log line and leaves the cache as it was. An icon is checked by the decoder before its file
// is written, and every file is replaced whole (AtomicFile).
//
// Two behaviours differ from a naive reading of the design: a cached descriptor that cannot
// be parsed counts as no cache (the panel downloads a fresh one instead of never updating
// again), and each update replaces the handler's own listener on PlayBtn instead of adding a
// second one (one press opens one page and reports once).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/promo/CrossPromoDescriptor.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/PromoUtils.h"

namespace hs {

class CrossPromoHandler : public Component {
 public:
  enum class ShowStep {
    EnableImage,                // the image component is enabled
    EnableImageAndShowObject,   // ... and its object shown
    ShowImageObject,            // only the object is shown; the component is left alone
  };
  struct Variant {
    const char* fileName;
    const char* iconPrefix;
    const char* logPrefix;
    ShowStep show;
    const char* reportLink;  // the "cross_promo" value reported on a press; null for none
  };

  // Scene data.
  bool logOn = false;
  std::string configFileUrl = PromoSettings::DescriptorUrl();
  Ref<UiImage> PromoImage;
  Ref<Button> PlayBtn;
  Ref<GameObject> closeButton;  // shown once an app is chosen
  WebRequestOptions descriptorRequest = PromoSettings::DescriptorRequest();
  WebRequestOptions iconRequest = PromoSettings::IconRequest();

  // State.
  std::optional<CrossPromoDescriptor> _currentDesc;
  int randomNumberofApps = -1;
  std::string id;

  void Start() override;

  std::optional<CrossPromoDescriptor> parseResponse(std::string_view text,
                                                    std::string& error) const;
  // The cached descriptor into _currentDesc; false (logged) when it cannot be used.
  bool loadConfig();
  void checkForUpdates();
  Routine DownloadJsonDescriptor();
  Routine updateMoreAppsPage(std::string text);
  Routine updateUI(bool forceReplace);
  // Yields an empty string on success, else why the icon was not stored.
  Routine downloadImage(int index);
  std::function<void()> getBtnAction(std::string packageId);

  const PromoUtils& utils() const { return utils_; }
  const Variant& variant() const { return variant_; }
  // True while a download of this class has been started in this run of the game.
  bool updatesChecked() const { return updatesChecked_; }
  // A new run of the game, as far as every handler class is concerned (tests).
  static void ForgetRun();

 protected:
  CrossPromoHandler(const Variant& variant, bool& updatesChecked);

 private:
  void Show(int index);
  void SetButtonAction();
  std::string Prefixed(std::string_view message) const;

  const Variant& variant_;
  bool& updatesChecked_;
  PromoUtils utils_;
  int listenerId_ = 0;
};

class SelfCrossPromotionHandler : public CrossPromoHandler {
 public:
  static const Variant kVariant;
  static inline bool _updatesChecked = false;
  Ref<GameObject>& closeBtn = closeButton;
  SelfCrossPromotionHandler() : CrossPromoHandler(kVariant, _updatesChecked) {}
};

class NativeAdsHandler : public CrossPromoHandler {
 public:
  static const Variant kVariant;
  static inline bool _updatesChecked = false;
  NativeAdsHandler() : CrossPromoHandler(kVariant, _updatesChecked) {}
};

class GameLink2Handler : public CrossPromoHandler {
 public:
  static const Variant kVariant;
  static inline bool _updatesChecked = false;
  GameLink2Handler() : CrossPromoHandler(kVariant, _updatesChecked) {}
};

class GameLink3Handler : public CrossPromoHandler {
 public:
  static const Variant kVariant;
  static inline bool _updatesChecked = false;
  GameLink3Handler() : CrossPromoHandler(kVariant, _updatesChecked) {}
};

class IconLinkHandler : public CrossPromoHandler {
 public:
  static const Variant kVariant;
  static inline bool _updatesChecked = false;
  IconLinkHandler() : CrossPromoHandler(kVariant, _updatesChecked) {}
};

}  // namespace hs
