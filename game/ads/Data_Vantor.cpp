/*
 * Keeps its object alive across scene loads and routes the reward of a watched video to one payee,
 * tried in a fixed order.
 */
#include "game/ads/Data_Vantor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/RewardReceivers.h"
#include "game/core/DatabaseManager.h"
#include "game/play/GameManager.h"

namespace hs {

void Data_Vantor::OnEnable() {
  // OnEnable runs again after each re-activation; the object needs marking once.
  if (kept_) return;
  kept_ = true;
  DontDestroyOnLoad(gameObject());
}

void Data_Vantor::RewardedAdWatched() {
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->RewardUser();
  } else if (db && db->GetGenericInt(kIsDailyReward) == 1) {
    // Cleared before the payment, so the next video does not find the same double still pending.
    db->SetGenericInt(kIsDailyReward, 0);
    RewardReceivers::Pay(RewardReceivers::dailyReward, "daily reward");
  } else {
    RewardReceivers::Pay(RewardReceivers::store, "store");
  }
  Log::Info("Reward Received");
}

}  // namespace hs
