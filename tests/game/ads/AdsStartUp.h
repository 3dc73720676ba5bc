#pragma once
// Waiting for the ad adapters' start-up: their task sleeps on a worker for a moment of real
// time, then the networks initialise and load on the frames that follow.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/ads/VideoAds_Vantor.h"

namespace hs::test {

inline bool AdsStartedUp() {
  const PrimaryAds_Vantor* p = PrimaryAds_Vantor::Instance.Get();
  const VideoAds_Vantor* v = VideoAds_Vantor::Instance.Get();
  return p && p->heavyAdsMethod.isDone() && v && v->video && v->video->isInitialized();
}

// Runs frames until the start-up is done, then a second for the first loads to answer.
inline void WaitForAdsStartUp(World& world) {
  for (int i = 0; i < 2000 && !AdsStartedUp(); ++i) {
    world.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(AdsStartedUp()) << "the ad start-up tasks never completed";
  world.RunSeconds(1);
}

}  // namespace hs::test
