#pragma once
// The primary network's SDK, simulated: banners (any size, including the medium rectangle),
// interstitials, rewarded ads and native ads, each an object the adapter creates, wires with
// event handlers, loads with a request and shows. Everything is answered by an AdNetwork
// (AdNetwork.h) on the main thread; an object that is gone hears nothing more.
//
// Handlers are plain fields, set before LoadAd; a missing one is skipped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/draw/DrawList2D.h"
#include "engine/draw/Image.h"
#include "kits/adnetworks/AdNetwork.h"

namespace hs {
class GameObject;
}

namespace hs::adnet {

// Sizes in density-independent units (see DeviceScale). A width of -1 spans the screen.
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize SmartBanner() { return {-1, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  static AdSize Custom(int width, int height) { return {width, height}; }
  // The adaptive banner for the current orientation: the full given width, a height between
  // 50 and 90 that grows with it.
  static AdSize AnchoredAdaptive(int width);
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// The network's own numbering (it puts Top before Bottom).
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Screen pixels per density-independent unit: the screen's short side counts as 360 units,
// as on a typical phone, and never less than one pixel per unit.
float DeviceScale();

struct AdRequest {
  std::vector<std::string> testDevices;
};

// A banner: loads once per LoadAd, shows itself when loaded unless hidden.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(Ref<AdNetwork> network, std::string unitId,
                                            AdSize size, AdPosition position);
  ~BannerView();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool isLoaded() const { return loaded_; }
  bool isDestroyed() const { return destroyed_; }
  // Loaded, not hidden and not destroyed: on screen now.
  bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  const std::string& unitId() const { return unitId_; }
  // The banner's UI object while it is visible.
  GameObject* view() const { return view_.Get(); }
  // The ad's box in screen pixels while the banner is visible, so that a game can keep its
  // controls out from under it.
  std::optional<Rect> ScreenRect() const;

 private:
  BannerView() = default;
  void Sync();

  Ref<AdNetwork> network_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_ = AdPosition::Bottom;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  int ticket_ = 0;
  Ref<GameObject> view_;
};

// What interstitials and rewarded ads share: one ad object, loaded by one request at a time.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;

  bool IsLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  const std::string& unitId() const { return unitId_; }

 protected:
  FullScreenAd(Ref<AdNetwork> network, std::string unitId)
      : network_(network), unitId_(std::move(unitId)) {}
  // Asks the network for the ad; the answer reaches the object only while it exists.
  void Fetch(AdFormat format);

  Ref<AdNetwork> network_;
  std::string unitId_;
  bool loaded_ = false;
  bool loading_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(Ref<AdNetwork> network, std::string unitId);

  std::function<void()> OnAdClosed;

  // A load while one is in flight is ignored, as the SDK does.
  void LoadAd(const AdRequest& request);
  // Shows the loaded ad; without one nothing happens (logged). The ad is used up by showing.
  void Show();

 private:
  using FullScreenAd::FullScreenAd;
};

struct RewardItem {
  std::string type = "coins";
  double amount = 1;
};

// A rewarded ad: one load, one show. The reward is earned only when it is watched to its end.
class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> Create(Ref<AdNetwork> network, std::string unitId);

  std::function<void()> OnAdOpening;
  std::function<void(const std::string& message)> OnAdFailedToShow;
  std::function<void(const RewardItem&)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

  void LoadAd(const AdRequest& request);
  void Show();

 private:
  using FullScreenAd::FullScreenAd;
  bool used_ = false;
};

// A delivered native ad: the parts a panel lays out itself.
class NativeAd {
 public:
  std::string headline;
  std::string body;
  std::string callToAction;
  std::vector<ImagePtr> images;
  ImagePtr adChoicesLogo;

  // Marks the object the player taps to follow the ad.
  void RegisterCallToActionObject(GameObject& object);
  // Frees the ad. Destroying it twice is a bug of the caller, logged as an error.
  void Destroy();
  int timesDestroyed() const { return timesDestroyed_; }
  GameObject* callToActionObject() const;

 private:
  int timesDestroyed_ = 0;
  Ref<GameObject> callToAction_;
};

// Loads unified native ads for a unit; each successful load delivers a new NativeAd.
class AdLoader : public std::enable_shared_from_this<AdLoader> {
 public:
  static std::shared_ptr<AdLoader> Create(Ref<AdNetwork> network, std::string unitId);

  std::function<void(std::shared_ptr<NativeAd>)> OnUnifiedNativeAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  const std::string& unitId() const { return unitId_; }

 private:
  AdLoader() = default;
  Ref<AdNetwork> network_;
  std::string unitId_;
};

}  // namespace hs::adnet
