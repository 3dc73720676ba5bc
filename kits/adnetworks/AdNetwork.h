#pragma once
// A simulated ad network: the desktop has no real one, so ads are "served" by this component.
// It answers load requests after a delay, decides by its fill mode whether anything comes,
// and shows a full-screen ad as a screen of ours (AdScreen.h). It never touches the network.
//
// Fill modes, as a tester or the command line picks them:
//   fill   every load succeeds and every shown ad runs to its end unless the viewer closes it
//   empty  every load answers "no fill"
//   fail   every load answers with a network error
//   skip   loads succeed, but the viewer closes every full-screen ad before its end
//
// Everything runs on the main thread on unscaled time, so loads and ads go on while the game
// is paused at time scale 0 (as an ad over a modal offer must). Callbacks run from Update.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hs::adnet {

class AdScreen;

enum class AdFill { Fill, Empty, Fail, Skip };
// "fill", "empty", "fail", "skip" (any case); empty for anything else.
std::optional<AdFill> ParseAdFill(std::string_view text);
const char* ToString(AdFill fill);

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, Native, Video, RewardedVideo };
const char* ToString(AdFormat format);

// How a full-screen ad ended.
enum class ShowResult { Failed, Skipped, Finished };

class AdNetwork : public Component {
 public:
  std::string networkName = "Ad network";  // shown on its ads
  AdFill fill = AdFill::Fill;
  float loadSeconds = 0.5f;       // from a load request to its answer
  float adSeconds = 5;            // length of a full-screen ad
  float skipAfterSeconds = 1.5f;  // with AdFill::Skip the viewer closes the ad this early
  float lingerSeconds = 4;        // an ad that ran to its end closes itself after this
  int screenSortingOrder = 1000;  // above every canvas of the game

  using LoadedFn = std::function<void()>;
  using FailedFn = std::function<void(const std::string& message)>;
  using ClosedFn = std::function<void(ShowResult)>;

  // The SDK's initialisation; `onDone` runs on the next frame.
  void Initialize(std::function<void()> onDone = {});
  bool initialized() const { return initialized_; }

  // Asks for an ad of `format`; exactly one of the two callbacks runs, `loadSeconds` later.
  // Returns a ticket for CancelLoad.
  int Load(AdFormat format, LoadedFn onLoaded, FailedFn onFailed);
  void CancelLoad(int ticket);
  // Load requests made so far, per format (what a publisher's dashboard would count).
  int loadRequests(AdFormat format) const;
  int pendingLoads() const { return static_cast<int>(pending_.size()); }

  // Shows a full-screen ad of `format` (Interstitial, Rewarded, Video, RewardedVideo);
  // `onClosed` learns how it ended once the screen is gone. False, with `onClosed` never
  // called, while another ad of this network is on screen.
  bool Show(AdFormat format, ClosedFn onClosed);
  bool isShowing() const;
  // The screen of the ad being shown, or null.
  AdScreen* screen() const;
  int adsShown() const { return adsShown_; }

  void Update() override;
  void OnDestroy() override;

 private:
  struct PendingLoad {
    int ticket;
    AdFormat format;
    double dueAt;  // unscaled
    LoadedFn onLoaded;
    FailedFn onFailed;
  };
  bool initialized_ = false;
  std::vector<std::function<void()>> onInitialized_;
  std::vector<PendingLoad> pending_;
  int nextTicket_ = 1;
  int requests_[7] = {};
  int adsShown_ = 0;
  Ref<AdScreen> screen_;
};

}  // namespace hs::adnet
