#pragma once
// The real boot with its ads object, its simulated networks set to a chosen fill, and the
// helpers to sit through a shown ad.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/AdsObject.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsIds_Vantor.h"
#include "game/ads/AdsManager_Vantor.h"
#include "game/ads/PrimaryAds_Vantor.h"
#include "game/ads/VideoAds_Vantor.h"
#include "kits/adnetworks/AdScreen.h"
#include "tests/game/ads/AdsStartUp.h"
#include "tests/game/play/PlayTestSupport.h"

namespace hs::test {

class AdsTest : public PlayTest {
 protected:
  AdsTest() { AdsIds_Vantor::ResetStatics(); }
  ~AdsTest() override { AdsIds_Vantor::ResetStatics(); }

  // Boots with both networks (or "PRIMARY,VIDEO") at `fill`, waits for the adapters' start-up
  // and for the first loads to answer.
  void BootWithAds(const std::string& fill) {
    store().SetString(content::kAdsFillKey, fill);
    Boot();
    WaitForAdsStartUp(world);
  }

  static adnet::AdNetwork& primaryNetwork() { return *PrimaryAds_Vantor::Instance->network; }
  static adnet::AdNetwork& videoNetwork() { return *VideoAds_Vantor::Instance->video->network; }
  static AdsManager_Vantor& ads() { return *AdsManager_Vantor::Instance; }
  static adnet::AdScreen* adScreen() {
    GameObject* o = FindGameObject(adnet::AdScreen::kObjectName);
    return o ? o->GetComponent<adnet::AdScreen>() : nullptr;
  }

  // Watches the ad on screen to its end and closes it, as a player would.
  void WatchAd() {
    adnet::AdScreen* screen = adScreen();
    ASSERT_NE(screen, nullptr) << "no ad on screen";
    ASSERT_TRUE(world.RunUntil([&] { return !adScreen() || adScreen()->finished(); }, 30));
    if (adScreen()) ClickAdClose();
    world.RunFrames(2);
  }
  // Lets whatever the viewer does happen (the skip mode closes early by itself).
  void SitThroughAd() {
    ASSERT_TRUE(world.RunUntil([&] { return !adScreen(); }, 30));
    world.RunFrames(1);
  }
  void ClickAdClose() {
    GameObject* button = FindGameObject(adnet::AdScreen::kCloseButtonName);
    ASSERT_NE(button, nullptr);
    const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    UiSystem::Get().PointerDown(kMousePointerId, centre);
    UiSystem::Get().PointerUp(kMousePointerId, centre);
  }
};

}  // namespace hs::test
