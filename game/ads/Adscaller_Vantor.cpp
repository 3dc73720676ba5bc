/*
 * Turns the enabling of a panel into an asynchronous connection check, then into ad attempts
 * through the facade. The answer arrives in InternetResponce, which picks the attempt and
 * afterwards lets Done remove a caller that outlived its scene. Sequence attempts recurse: Step
 * tries one ad and, if it is unavailable, raises `count` and calls AdSequence, which looks up the
 * next kind in the priority table. `count` lives in the component, so it carries over between
 * enables.
 */
#include "game/ads/Adscaller_Vantor.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Network.h"
#include "game/ads/AdsIds_Vantor.h"
#include "game/ads/AdsManager_Vantor.h"
#include "game/ads/CheckInternetPing.h"
#include "game/core/DatabaseManager.h"

namespace hs {
namespace {
constexpr int kLastStep = 3;

// The last parameter changes only the wording of the log line, not what is caught.
template <class F>
void Guarded(const char* what, F&& f, bool asException = false) {
  try {
    f();
  } catch (const std::exception& e) {
    if (asException) {
      Log::Error("{}: exception {}", what, e.what());
    } else {
      Log::Error("{}: {}", what, e.what());
    }
  }
}
}  // namespace

void Adscaller_Vantor::OnEnable() {
  // Only a root object is moved to the kept scene; one with a parent stays under it.
  if (surviveSceneLoad && !gameObject().transform().parent()) DontDestroyOnLoad(gameObject());
  WaitToAdLoad();
}

void Adscaller_Vantor::Done() {
  if (surviveSceneLoad) Destroy(gameObject());
}

void Adscaller_Vantor::WaitToAdLoad() {
  CheckInternetPing* check = CheckInternetPing::_instance.Get();
  if (!Network::IsReachable() || !check) {
    Done();
    return;
  }
  const bool asked = check->CheckInternetConnection(
      [self = Ref<Adscaller_Vantor>(this)](bool reachable, std::shared_ptr<const Ping>) {
        if (Adscaller_Vantor* caller = self.Get()) caller->InternetResponce(reachable);
      });
  // A refused check is treated as finished at once, so a surviving caller does not linger waiting
  // for an answer.
  if (!asked) Done();
}

void Adscaller_Vantor::InternetResponce(bool reachable) {
  if (reachable) {
    AdsCall();
  } else {
    // Even without a connection an interstitial that is already loaded can be shown. If there is
    // none, this goes on through the sequence like any other step.
    PrimaryInterstitial();
  }
  Done();
}

void Adscaller_Vantor::AdsCall() {
  AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get();
  // Comes before the location switch, so under the vendor rule `adLocation` has no influence on
  // the first attempt.
  if (AdsManager_Vantor::VendorRuleHolds()) {
    VideoAd();
    return;
  }
  switch (adLocation) {
    case AdLocation::Video:
      // Stored before the sequence runs, so it is set whether or not an ad appears.
      if (DatabaseManager* db = DatabaseManager::instance.Get()) db->SetGenericInt("AdsShow", 1);
      AdSequence();
      break;
    case AdLocation::VideoAndInterstitial:
      ShowVideoOrInterstitial();
      break;
    case AdLocation::Interstitial:
      // A single attempt: if no interstitial is ready, nothing else is tried.
      if (ads && ads->IsInterstitialAvailable()) ShowInterstitial();
      break;
  }
}

// With the default table and nothing available, counts 0 and 1 try an interstitial, 2 and 3 a
// video, and at 4 the default case ends the recursion.
void Adscaller_Vantor::AdSequence() {
  Guarded("AdSequence", [this] {
    switch (count) {
      case 0: AdCallMnager(AdsIds_Vantor::AdPriority0); break;
      case 1: AdCallMnager(AdsIds_Vantor::AdPriority1); break;
      case 2: AdCallMnager(AdsIds_Vantor::AdPriority2); break;
      case 3: AdCallMnager(AdsIds_Vantor::AdPriority3); break;
      default: break;
    }
  });
}

void Adscaller_Vantor::AdCallMnager(int code) {
  Guarded("AdCallMnager", [this, code] {
    // Codes outside 0 to 3 match neither branch, which ends the sequence without an attempt.
    if (code == 0 || code == 1) {
      PrimaryInterstitial();
    } else if (code == 2 || code == 3) {
      VideoAd();
    }
  });
}

void Adscaller_Vantor::PrimaryInterstitial() {
  Step("PrimaryInterstitial", &AdsManager_Vantor::IsInterstitialAvailable,
       &AdsManager_Vantor::ShowInterstitial);
}

void Adscaller_Vantor::VideoAd() {
  Step("VideoAd", &AdsManager_Vantor::IsVideoAvailable, &AdsManager_Vantor::ShowVideoAd);
}

// A step shows its ad and starts the sequence over, or moves on to the next step.
void Adscaller_Vantor::Step(const char* what, bool (AdsManager_Vantor::*available)() const,
                            void (AdsManager_Vantor::*show)()) {
  // A fault in the availability test is caught here and ends the attempt with `count` unchanged.
  Guarded(what, [this, available, show] {
    AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get();
    if (ads && (ads->*available)()) {
      (ads->*show)();
      count = 0;
      return;
    }
    // Bounds the recursion: `count` can rise to 4 but no further, even when a step is called
    // directly rather than through AdSequence.
    if (count > kLastStep) return;
    ++count;
    AdSequence();
  });
}

void Adscaller_Vantor::ShowInterstitial() {
  Guarded("ShowInterstitial", [] {
    if (AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get()) ads->ShowInterstitial();
  }, true);
}

// Tests both networks itself and stays outside the step sequence, so `count` is neither read nor
// changed.
void Adscaller_Vantor::ShowVideoOrInterstitial() {
  Guarded("ShowVideoOrInterstitial", [] {
    AdsManager_Vantor* ads = AdsManager_Vantor::Instance.Get();
    if (!ads) return;
    if (ads->IsVideoAvailable()) {
      ads->ShowVideoAd();
    } else if (ads->IsInterstitialAvailable()) {
      ads->ShowInterstitial();
    }
  }, true);
}

}  // namespace hs
