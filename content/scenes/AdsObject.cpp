/*
 * Turns the stored fill setting into one mode per ad network and builds the object tree that
 * carries the ads. StoredAdsFill falls back to Fill for both networks when the setting is absent
 * or unreadable, so BuildAdsObject has a usable pair in either case. Each adapter shares its
 * object with the simulated network it drives, and all of them hang under the root that is
 * returned. The build order matters: both adapters must exist before the identifiers' object.
 */
#include "content/scenes/AdsObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsIds_Vantor.h"
#include "game/ads/AdsManager_Vantor.h"
#include "game/ads/CheckInternetPing.h"
#include "game/ads/Data_Vantor.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/ads/VideoAds_Vantor.h"
#include "kits/adnetworks/VideoSdk.h"

namespace hs::content {

// Splits at the first comma: "fill,skip" gives Fill and Skip, while "empty" alone gives Empty
// twice. One bad half rejects the whole text.
std::optional<AdsFill> ParseAdsFill(std::string_view text) {
  const size_t comma = text.find(',');
  // With no comma, `comma` is npos and substr(0, npos) takes the whole text.
  const std::optional<adnet::AdFill> first = adnet::ParseAdFill(text.substr(0, comma));
  if (!first) return std::nullopt;
  if (comma == std::string_view::npos) return AdsFill{*first, *first};
  const std::optional<adnet::AdFill> second = adnet::ParseAdFill(text.substr(comma + 1));
  if (!second) return std::nullopt;
  return AdsFill{*first, *second};
}

AdsFill StoredAdsFill() {
  const std::string text = SettingsStore::Global().GetString(kAdsFillKey);
  if (text.empty()) return {};
  if (std::optional<AdsFill> fill = ParseAdsFill(text)) return *fill;
  Log::Warning("Stored \"{}\" '{}' is not fill, empty, fail or skip; ads fill", kAdsFillKey, text);
  return {};
}

namespace {
adnet::AdNetwork& AddNetwork(GameObject& object, const char* name, adnet::AdFill fill) {
  adnet::AdNetwork& network = object.AddComponent<adnet::AdNetwork>();
  network.networkName = name;
  network.fill = fill;
  return network;
}
}  // namespace

GameObject& BuildAdsObject() {
  const AdsFill fill = StoredAdsFill();
  GameObject& root = CreateGameObject("AdsManager");
  root.AddComponent<AdsManager_Vantor>();
  root.AddComponent<Data_Vantor>();
  root.AddComponent<CheckInternetPing>();

  // The adapters first: AdsIds_Vantor hands them their identifiers when it is created.
  GameObject& primaryObject = CreateGameObject("PrimaryAds", &root.transform());
  PrimaryAds_Vantor& primary = primaryObject.AddComponent<PrimaryAds_Vantor>();
  primary.network = &AddNetwork(primaryObject, "Primary Ads", fill.primary);

  GameObject& videoObject = CreateGameObject("VideoAds", &root.transform());
  adnet::VideoNetwork& service = videoObject.AddComponent<adnet::VideoNetwork>();
  service.network = &AddNetwork(videoObject, "Video Ads", fill.video);
  videoObject.AddComponent<VideoAds_Vantor>().video = &service;

  GameObject& idsObject = CreateGameObject("AdsIds", &root.transform());
  // The identifiers can be set after AddComponent because a scene's objects are awoken only once
  // its build is done.
  AdsIds_Vantor& ids = idsObject.AddComponent<AdsIds_Vantor>();
  ids.adAppId = "hornstorm-desktop";
  ids.primaryBannerId = "primary-banner";
  ids.primaryInterstitialId = "primary-interstitial";
  ids.primaryRewardedId = "primary-rewarded";
  ids.primaryNativeId = "primary-native";
  ids.videoAdsGameId = "hornstorm-video";
  return root;
}

}  // namespace hs::content
