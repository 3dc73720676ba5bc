/*
 * Answers ad requests from a timed queue instead of a server. Load stamps a request with a due
 * time and a ticket; Update takes out those that are due, and the fill mode at that moment picks
 * which callback runs. Show opens an AdScreen, which runs its own countdown and reports the ending
 * straight to the caller's callback. The network keeps just a reference to that screen, and
 * isShowing reads it to refuse a second ad while one is open.
 */
#include "kits/adnetworks/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kits/adnetworks/AdScreen.h"

namespace hs::adnet {

std::optional<AdFill> ParseAdFill(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values, so each char goes through unsigned char first.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "fill") return AdFill::Fill;
  if (lower == "empty") return AdFill::Empty;
  if (lower == "fail") return AdFill::Fail;
  if (lower == "skip") return AdFill::Skip;
  return std::nullopt;
}

const char* ToString(AdFill fill) {
  switch (fill) {
    case AdFill::Fill: return "fill";
    case AdFill::Empty: return "empty";
    case AdFill::Fail: return "fail";
    case AdFill::Skip: return "skip";
  }
  return "fill";
}

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MediumRectangle: return "medium rectangle";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
    case AdFormat::Video: return "video";
    case AdFormat::RewardedVideo: return "rewarded video";
  }
  return "ad";
}

void AdNetwork::Initialize(std::function<void()> onDone) {
  // Answered from Update like a load, so the caller never sees its callback re-entrantly.
  if (onDone) onInitialized_.push_back(std::move(onDone));
  if (!initialized_) Log::Info("{}: initialising (simulated, fill mode {})", networkName, ToString(fill));
  initialized_ = true;
}

int AdNetwork::Load(AdFormat format, LoadedFn onLoaded, FailedFn onFailed) {
  // The enum value is the index: requests_ has seven slots for seven formats, so a new format
  // needs a bigger array.
  ++requests_[static_cast<int>(format)];
  // Tickets start at 1, which leaves 0 free for BannerView to mean that no load is in flight.
  const int ticket = nextTicket_++;
  pending_.push_back({ticket, format, Time::unscaledTime() + loadSeconds, std::move(onLoaded),
                      std::move(onFailed)});
  return ticket;
}

void AdNetwork::CancelLoad(int ticket) {
  std::erase_if(pending_, [ticket](const PendingLoad& p) { return p.ticket == ticket; });
}

int AdNetwork::loadRequests(AdFormat format) const {
  return requests_[static_cast<int>(format)];
}

bool AdNetwork::Show(AdFormat format, ClosedFn onClosed) {
  if (isShowing()) {
    Log::Warning("{}: an ad ({}) was asked for while another is on screen", networkName,
                 ToString(format));
    return false;
  }
  AdScreenOptions options;
  options.network = networkName;
  options.format = format;
  options.seconds = adSeconds;
  // Half the ad's length caps the early close so that it falls before the end: a 5 s ad closes at
  // 1.5 s, a 2 s ad at 1 s.
  if (fill == AdFill::Skip) options.viewerClosesAfter = std::min(skipAfterSeconds, adSeconds * 0.5f);
  options.lingerSeconds = lingerSeconds;
  options.sortingOrder = screenSortingOrder;
  ++adsShown_;
  screen_ = &AdScreen::Open(options, std::move(onClosed));
  return true;
}

bool AdNetwork::isShowing() const {
  const AdScreen* s = screen_.Get();
  // A closed screen counts as gone even while the reference still reaches it.
  return s && !s->closed();
}

AdScreen* AdNetwork::screen() const {
  return isShowing() ? screen_.Get() : nullptr;
}

void AdNetwork::Update() {
  if (!onInitialized_.empty()) {
    // Moved to a local first, so a callback that calls Initialize again adds to an empty list and
    // not to the one being walked.
    auto callbacks = std::move(onInitialized_);
    onInitialized_.clear();
    for (auto& fn : callbacks) fn();
  }
  const double now = Time::unscaledTime();
  // Answer what is due; a callback may queue new loads, which wait for a later frame.
  std::vector<PendingLoad> due;
  std::erase_if(pending_, [&](PendingLoad& p) {
    if (p.dueAt > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (PendingLoad& p : due) {
    switch (fill) {
      case AdFill::Fill:
      case AdFill::Skip:
        if (p.onLoaded) p.onLoaded();
        break;
      case AdFill::Empty:
        if (p.onFailed) p.onFailed("No fill");
        break;
      case AdFill::Fail:
        if (p.onFailed) p.onFailed("Network error: the request could not be completed");
        break;
    }
  }
}

void AdNetwork::OnDestroy() {
  // Loads still waiting are dropped with neither callback run.
  pending_.clear();
  onInitialized_.clear();
}

}  // namespace hs::adnet
