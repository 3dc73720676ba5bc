#pragma once
// The state of one level between its creation and its end, as the hub keeps it.
#include <string_view>

namespace hs {

// Why a level failed; it chooses the line on the fail screen.
enum class FailReason {
  LevelFailed,  // caught, hit, or a civilian reached the finish
  TimesUp,      // the time ran out with the extra time used, or the offer declined
};

std::string_view FailReasonText(FailReason reason);

// The rewarded video the player started last in this level; a reward reported later pays
// that kind. Nothing is owed before the first video of the level.
enum class PendingReward {
  None,
  DoubleReward,
  Energy,
  ExtraTime,
};

}  // namespace hs
