/*
 * Offers SDK-style ad objects on top of AdNetwork's queue. An object passes two callbacks to Load;
 * when the network answers from its Update, they update the object's state and then run its
 * handlers. Banners draw their own canvas, and Sync brings it in line with the loaded, hidden and
 * destroyed flags. Interstitials and rewarded ads share Fetch and leave the display to
 * AdNetwork::Show. Create puts objects under shared ownership, which the callbacks rely on: they
 * hold banners and full-screen ads weakly, but a native loader strongly until its answer.
 */
#include "kits/adnetworks/PrimarySdk.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace hs::adnet {
namespace {

Vec2 Anchor(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

// ScreenRect looks the strip up by this name, so the builder and the lookup must share it.
constexpr const char* kCreativeName = "AdBannerCreative";

// A banner's creative: a strip with the AD badge and a line of copy, in dp units.
GameObject& BuildBannerView(const AdNetwork* network, AdSize size, AdPosition position) {
  // One below the full-screen ads, so those cover the banner; 999 matches their default order of
  // 1000 when there is no network.
  Canvas& canvas = CreateCanvas("AdBanner", network ? network->screenSortingOrder - 1 : 999);
  canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  // A fixed-size ad keeps to a share of the screen's width: a strip at most 40 %, so that it
  // stays between the game's on-screen controls in the bottom corners and under the end
  // screen's buttons; a rectangle at most 19 %, the margin beside the game's centred cards.
  const float share = size.height >= 150 ? 0.19f : 0.4f;
  // On a 1920x1080 screen DeviceScale is 3, but a 320-unit strip may take 0.4 * 1920 / 320 = 2.4
  // and so covers 768 pixels. A 300-unit rectangle gets 0.19 * 1920 / 300 = 1.216, about 365
  // pixels. A width of -1 has no share to keep and uses DeviceScale as it is.
  canvas.constantScale =
      size.width > 0 ? std::min(DeviceScale(), share * static_cast<float>(Screen::width()) /
                                                   static_cast<float>(size.width))
                     : DeviceScale();
  GameObject& root = canvas.gameObject();
  DontDestroyOnLoad(root);
  RectTransform& rt = *root.GetComponent<RectTransform>();
  const Vec2 dp{size.width < 0 ? canvas.size().x : static_cast<float>(size.width),
                static_cast<float>(size.height)};

  RectTransform& strip = CreateUiObject(kCreativeName, rt);
  strip.Place(Anchor(position), dp);
  UiImage& back = strip.gameObject().AddComponent<UiImage>();
  back.color = {0.96f, 0.96f, 0.98f, 1};
  // The same limit of 150 picks the width share above and the request format in LoadAd; change
  // them together.
  const bool tall = dp.y >= 150;

  RectTransform& badge = CreateUiObject("AdBadge", strip);
  badge.Place({0, 1}, {26, 16}, {3, -3});
  badge.gameObject().AddComponent<UiImage>().color = {1, 0.84f, 0.1f, 1};
  RectTransform& badgeTextRt = CreateUiObject("AdBadgeText", badge);
  badgeTextRt.StretchToParent();
  Text& badgeText = badgeTextRt.gameObject().AddComponent<Text>();
  badgeText.text = "AD";
  badgeText.fontSize = 11;
  badgeText.bold = true;
  badgeText.alignment = TextAnchor::MiddleCenter;
  badgeText.color = {0.06f, 0.05f, 0.04f, 1};

  RectTransform& copyRt = CreateUiObject("AdBannerText", strip);
  copyRt.StretchToParent(tall ? 12 : 4);
  copyRt.anchoredPosition = {tall ? 0.0f : 14.0f, 0};
  Text& copy = copyRt.gameObject().AddComponent<Text>();
  copy.text = tall ? "BULL RUN TYCOON\n\nBuild the biggest ranch in the valley!\n\n(simulated " +
                         std::string(network ? network->networkName : "ad") + " ad)"
                   : "BULL RUN TYCOON - play free now!";
  copy.fontSize = tall ? 20 : std::clamp(static_cast<int>(dp.y * 0.34f), 11, 26);
  // A rectangle kept to its share of a narrow screen is small: the copy shrinks to fit whole
  // rather than losing its first and last lines.
  copy.resizeTextForBestFit = true;
  copy.resizeTextMinSize = 8;
  copy.resizeTextMaxSize = copy.fontSize;
  copy.bold = true;
  copy.alignment = TextAnchor::MiddleCenter;
  copy.color = {0.10f, 0.12f, 0.20f, 1};
  return root;
}

}  // namespace

// Takes 15 % of the width in whole numbers: 360 gives 54, 320 gives 48 and is raised to 50, 728
// gives 109 and is cut to 90.
AdSize AdSize::AnchoredAdaptive(int width) {
  return {width, std::clamp(width * 15 / 100, 50, 90)};
}

// Using the short side keeps the scale the same in portrait and landscape: 1080 pixels give 3,
// while 300 would give 0.83 and is raised to 1.
float DeviceScale() {
  const float shortSide = static_cast<float>(std::min(Screen::width(), Screen::height()));
  return std::max(1.0f, shortSide / 360.0f);
}

// --- banners ---------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::Create(Ref<AdNetwork> network, std::string unitId,
                                               AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> banner(new BannerView());
  banner->network_ = network;
  banner->unitId_ = std::move(unitId);
  banner->size_ = size;
  banner->position_ = position;
  return banner;
}

BannerView::~BannerView() {
  // The canvas is kept across scene loads and would outlive the banner. The hs:: is needed because
  // the member Destroy hides the free function.
  if (GameObject* v = view_.Get()) hs::Destroy(*v);
}

void BannerView::LoadAd(const AdRequest&) {
  AdNetwork* network = network_.Get();
  if (!network || destroyed_) return;
  // A new request replaces one still waiting in the network's queue. A banner already loaded stays
  // up meanwhile, and also if the new request fails, as loaded_ is not cleared.
  if (ticket_) network->CancelLoad(ticket_);
  std::weak_ptr<BannerView> self = weak_from_this();
  // Storing the ticket after Load returns works because answers come later, from Update; an answer
  // inside Load would have its reset to 0 overwritten here.
  ticket_ = network->Load(
      size_ == AdSize::MediumRectangle() || size_.height >= 150 ? AdFormat::MediumRectangle
                                                                : AdFormat::Banner,
      [self] {
        if (auto b = self.lock()) {
          b->ticket_ = 0;
          b->loaded_ = true;
          // The view is brought up before the handler runs, so OnAdLoaded can already ask for
          // view() or ScreenRect().
          b->Sync();
          if (b->OnAdLoaded) b->OnAdLoaded();
        }
      },
      [self](const std::string& message) {
        if (auto b = self.lock()) {
          b->ticket_ = 0;
          if (b->OnAdFailedToLoad) b->OnAdFailedToLoad(message);
        }
      });
}

// Before the ad has loaded this just clears the flag; the load's own Sync then brings the banner
// up.
void BannerView::Show() {
  hidden_ = false;
  Sync();
}

void BannerView::Hide() {
  hidden_ = true;
  Sync();
}

void BannerView::Destroy() {
  // Set first, as it turns the Sync below into the teardown. It is never reset: later LoadAd and
  // Show calls leave the banner gone.
  destroyed_ = true;
  if (AdNetwork* network = network_.Get(); network && ticket_) network->CancelLoad(ticket_);
  ticket_ = 0;
  Sync();
}

std::optional<Rect> BannerView::ScreenRect() const {
  GameObject* v = view_.Get();
  if (!isVisible() || !v || !v->activeInHierarchy()) return std::nullopt;
  Transform* creative = v->transform().Find(kCreativeName);
  const RectTransform* rect = creative ? creative->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) return std::nullopt;
  return rect->ScreenRect();
}

void BannerView::Sync() {
  GameObject* v = view_.Get();
  if (destroyed_) {
    if (v) hs::Destroy(*v);
    view_ = {};
    return;
  }
  // Built the first time the banner is visible, then kept: Hide and Show only switch it off and
  // on. If the view was destroyed elsewhere, the null reference leads to a new one.
  if (!v && isVisible()) {
    v = &BuildBannerView(network_.Get(), size_, position_);
    view_ = v;
  }
  if (v) v->SetActive(isVisible());
}

// --- interstitials ---------------------------------------------------------------------------

void FullScreenAd::Fetch(AdFormat format) {
  AdNetwork* network = network_.Get();
  // No network means no answer: neither handler runs, and loading_ stays false so that a later
  // LoadAd can try again.
  if (!network) return;
  loading_ = true;
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  network->Load(
      format,
      [self] {
        if (auto a = self.lock()) {
          a->loading_ = false;
          a->loaded_ = true;
          if (a->OnAdLoaded) a->OnAdLoaded();
        }
      },
      [self](const std::string& message) {
        if (auto a = self.lock()) {
          a->loading_ = false;
          if (a->OnAdFailedToLoad) a->OnAdFailedToLoad(message);
        }
      });
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(Ref<AdNetwork> network,
                                                       std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(network, std::move(unitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (loading_ || loaded_) return;
  Fetch(AdFormat::Interstitial);
}

void InterstitialAd::Show() {
  AdNetwork* network = network_.Get();
  if (!network || !loaded_) {
    Log::Warning("Interstitial {}: shown before it loaded", unitId_);
    return;
  }
  std::weak_ptr<InterstitialAd> self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  if (network->Show(AdFormat::Interstitial, [self](ShowResult) {
        if (auto a = self.lock(); a && a->OnAdClosed) a->OnAdClosed();
      })) {
    // Used up only once the network accepts it; if another ad is up, this one stays loaded for a
    // later Show.
    loaded_ = false;
  }
}

// --- rewarded ads ----------------------------------------------------------------------------

std::shared_ptr<RewardedAd> RewardedAd::Create(Ref<AdNetwork> network, std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(network, std::move(unitId)));
}

void RewardedAd::LoadAd(const AdRequest&) {
  // used_ makes the object single-use, unlike an interstitial, which can load again after showing.
  if (loading_ || loaded_ || used_) return;
  Fetch(AdFormat::Rewarded);
}

void RewardedAd::Show() {
  AdNetwork* network = network_.Get();
  if (!network || !loaded_) {
    if (OnAdFailedToShow) OnAdFailedToShow("The ad is not loaded");
    return;
  }
  std::weak_ptr<RewardedAd> self = std::static_pointer_cast<RewardedAd>(shared_from_this());
  const bool shown = network->Show(AdFormat::Rewarded, [self](ShowResult result) {
    auto a = self.lock();
    if (!a) return;
    // The reward comes before OnAdClosed, so a close handler can already know whether it was
    // earned. The empty braces pass the default RewardItem, an amount of 1 of type "coins".
    if (result == ShowResult::Finished && a->OnUserEarnedReward) a->OnUserEarnedReward({});
    if (a->OnAdClosed) a->OnAdClosed();
  });
  if (!shown) {
    if (OnAdFailedToShow) OnAdFailedToShow("Another ad is on screen");
    return;
  }
  // One rewarded ad object plays once; a new one is made for the next.
  loaded_ = false;
  used_ = true;
  if (OnAdOpening) OnAdOpening();
}

// --- native ads ------------------------------------------------------------------------------

void NativeAd::RegisterCallToActionObject(GameObject& object) {
  callToAction_ = &object;
}

GameObject* NativeAd::callToActionObject() const {
  return callToAction_.Get();
}

void NativeAd::Destroy() {
  // A repeat call is counted and logged but still runs on; the fields below are already empty by
  // then.
  if (++timesDestroyed_ > 1) {
    Log::Error("Native ad \"{}\" destroyed {} times", headline, timesDestroyed_);
  }
  images.clear();
  adChoicesLogo.reset();
  callToAction_ = {};
}

std::shared_ptr<AdLoader> AdLoader::Create(Ref<AdNetwork> network, std::string unitId) {
  std::shared_ptr<AdLoader> loader(new AdLoader());
  loader->network_ = network;
  loader->unitId_ = std::move(unitId);
  return loader;
}

void AdLoader::LoadAd(const AdRequest&) {
  AdNetwork* network = network_.Get();
  if (!network) return;
  // The loader is kept alive by its own request, as the SDK keeps it until it answers.
  auto keep = shared_from_this();
  network->Load(
      AdFormat::Native,
      [keep] {
        // Shared by all loaders: even counts give the first ad and odd ones the second, so
        // successful loads alternate.
        static int served = 0;
        auto ad = std::make_shared<NativeAd>();
        const bool first = served++ % 2 == 0;
        ad->headline = first ? "Bull Run Tycoon" : "Horn Kart";
        ad->body = first ? "Build the biggest ranch in the valley." : "Race the herd across twelve tracks.";
        ad->callToAction = "INSTALL";
        ad->images.push_back(Image::Create(64, 36, first ? 0x5aa0eeffu : 0xf2c02aff));
        ad->adChoicesLogo = Image::Create(8, 8, 0x2a9df4ffu);
        // Ownership passes to the handler; with none set, the ad is dropped here.
        if (keep->OnUnifiedNativeAdLoaded) keep->OnUnifiedNativeAdLoaded(std::move(ad));
      },
      [keep](const std::string& message) {
        if (keep->OnAdFailedToLoad) keep->OnAdFailedToLoad(message);
      });
}

}  // namespace hs::adnet
