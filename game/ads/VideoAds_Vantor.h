#pragma once
// The adapter of the video network: its default video placement and the rewarded placement
// "rewardedVideo". The network is initialised by AdsIds_Vantor once its start-up task is done.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "kits/adnetworks/VideoSdk.h"

namespace hs {

class VideoAds_Vantor : public Component {
 public:
  static inline Ref<VideoAds_Vantor> Instance;
  static constexpr const char kRewardedPlacement[] = "rewardedVideo";

  // The network's service (scene data).
  Ref<adnet::VideoNetwork> video;

  void Awake() override;

  void Initialize(const std::string& gameId);
  bool IsVideoAvailable() const;
  void ShowVideoAd();
  bool IsRewardedAvailable() const;
  void ShowRewardedAd();
  void HandleShowResult(adnet::ShowResult result);
};

}  // namespace hs
