#pragma once
// The receivers of the reward dispatch (Data_Vantor.h) outside gameplay: the daily reward's
// double and the store. Both live in layers that ask the facade for their videos, so they
// register their payment here rather than the dispatch reaching up for them: each sets its
// entry when it is created and clears it when it goes (only if it is still its own).
#include <functional>

#include "engine/core/Object.h"

namespace hs {

struct RewardReceivers {
  struct Entry {
    ObjectId owner;
    std::function<void()> pay;
  };
  static inline Entry dailyReward;
  static inline Entry store;

  static void Set(Entry& entry, const Object& owner, std::function<void()> pay);
  static void Clear(Entry& entry, const Object& owner);
  // Pays through an entry; false (logged) when nobody is registered there.
  static bool Pay(const Entry& entry, const char* what);
};

}  // namespace hs
