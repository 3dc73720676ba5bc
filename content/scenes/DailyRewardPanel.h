#pragma once
// The daily reward panel and the fortune wheel, built into whichever scene places them (the
// home scene). Both start hidden; `panel` and `wheel` are the objects to show.
#include "engine/core/Object.h"

namespace hs {
class DailyRewards;
class FortuneWheel;
class GameObject;
class RectTransform;
}  // namespace hs

namespace hs::content {

struct DailyRewardObjects {
  Ref<GameObject> panel;
  Ref<DailyRewards> calendar;
  Ref<GameObject> wheel;
  Ref<FortuneWheel> fortuneWheel;
};

// Builds both under `root` (a full-screen layer of a canvas). The calendar shows its panel by
// itself when a prize may be claimed.
DailyRewardObjects BuildDailyReward(RectTransform& root);

}  // namespace hs::content
