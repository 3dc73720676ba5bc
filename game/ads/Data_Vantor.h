#pragma once
// The one way an earned rewarded-video reward reaches the game. RewardedAdWatched pays exactly
// one receiver: the gameplay hub while a level is open, else the daily reward's double when a
// video for it is pending ("IsDailyReward" 1, cleared here), else the store.
#include "engine/core/Component.h"
#include "game/core/DatabaseManager.h"

namespace hs {

class Data_Vantor : public Component {
 public:
  static constexpr const char* kIsDailyReward = DatabaseManager::Keys::IsDailyReward;

  void OnEnable() override;

  // Called by the adapters, on the main thread, when a video was watched to its end.
  static void RewardedAdWatched();

 private:
  bool kept_ = false;
};

}  // namespace hs
