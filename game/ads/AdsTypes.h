#pragma once
// What callers ask the ad facade for, and where the scene data places ads.
namespace hs {

enum class AdsType { Interstitial = 0, Video = 1, VideoAndInterstitial = 2, Rewarded = 3 };

// What an ad-calling panel tries when it is enabled (Adscaller_Vantor.h).
enum class AdLocation { Interstitial = 0, VideoAndInterstitial = 1, Video = 2 };

enum class BannerPosition { Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class BannerSize { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4, Adaptive = 5 };

}  // namespace hs
