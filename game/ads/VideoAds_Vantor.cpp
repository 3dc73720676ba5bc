/*
 * Wraps the video network's service: shows plain and rewarded videos when they are ready and turns
 * the result of a rewarded one into messages and a payment. ShowRewardedAd passes HandleShowResult
 * on as the callback, and only a finished video reaches the reward dispatch.
 */
#include "game/ads/VideoAds_Vantor.h"

#include "engine/core/Log.h"
#include "engine/ui/Toast.h"
#include "game/ads/Data_Vantor.h"

namespace hs {

void VideoAds_Vantor::Awake() {
  Instance = this;
}

void VideoAds_Vantor::Initialize(const std::string& gameId) {
  if (adnet::VideoNetwork* v = video.Get()) v->Initialize(gameId, false);
}

bool VideoAds_Vantor::IsVideoAvailable() const {
  const adnet::VideoNetwork* v = video.Get();
  // A missing service counts as not ready, which is what lets ShowVideoAd use `video` without a
  // check of its own.
  return v && v->IsReady();
}

void VideoAds_Vantor::ShowVideoAd() {
  if (!IsVideoAvailable()) return;
  video->Show();
}

bool VideoAds_Vantor::IsRewardedAvailable() const {
  const adnet::VideoNetwork* v = video.Get();
  return v && v->IsReady(kRewardedPlacement);
}

void VideoAds_Vantor::ShowRewardedAd() {
  if (!IsRewardedAvailable()) return;
  // The result arrives after this call, perhaps once the component is gone; the weak handle then
  // drops it, reward included.
  video->Show(kRewardedPlacement, [self = Ref<VideoAds_Vantor>(this)](adnet::ShowResult result) {
    if (VideoAds_Vantor* v = self.Get()) v->HandleShowResult(result);
  });
}

void VideoAds_Vantor::HandleShowResult(adnet::ShowResult result) {
  switch (result) {
    case adnet::ShowResult::Failed:
      Toast::Show("The Ad Failed To Load");
      Log::Error("The ad failed to show.");
      break;
    case adnet::ShowResult::Skipped:
      Log::Info("The ad was skipped before reaching the end.");
      Toast::Show("Try Again To Get Reward");
      break;
    case adnet::ShowResult::Finished:
      Log::Info("The ad was successfully shown.");
      Data_Vantor::RewardedAdWatched();
      Toast::Show("Reward Recieved");
      break;
  }
}

}  // namespace hs
