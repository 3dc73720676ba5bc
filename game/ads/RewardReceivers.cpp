/*
 * Keeps each payment together with its owner's id and runs it only while that owner still exists.
 */
#include "game/ads/RewardReceivers.h"

#include <utility>

#include "engine/core/Log.h"

namespace hs {

void RewardReceivers::Set(Entry& entry, const Object& owner, std::function<void()> pay) {
  entry = {owner.Id(), std::move(pay)};
}

void RewardReceivers::Clear(Entry& entry, const Object& owner) {
  // A newer screen may have registered already; the older one's late Clear must not wipe that
  // payment.
  if (entry.owner == owner.Id()) entry = {};
}

bool RewardReceivers::Pay(const Entry& entry, const char* what) {
  if (!entry.pay || !Object::Resolve(entry.owner)) {
    Log::Warning("A rewarded video was watched with no {} open to pay it", what);
    return false;
  }
  entry.pay();
  return true;
}

}  // namespace hs
