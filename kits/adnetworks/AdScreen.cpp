/*
 * Builds a full-screen advert out of UI objects and runs it on a clock until it closes. Open
 * creates the canvas, art, countdown, progress bar and close button, and gives the AdScreen
 * component references to the parts that change. From then on Update adds up unscaled time and
 * calls Refresh to redraw those parts. The close button, the simulated viewer and the linger
 * timeout all lead to End, which takes the screen down and reports the result once.
 */
#include "kits/adnetworks/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace hs::adnet {
namespace {

constexpr Vec4 kBackdrop{0.03f, 0.03f, 0.05f, 1};
constexpr Vec4 kBadge{1, 0.84f, 0.1f, 1};
constexpr Vec4 kDark{0.06f, 0.05f, 0.04f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kSoft{0.75f, 0.78f, 0.85f, 1};

// The made-up products our simulated advertisers promote.
struct Advert {
  const char* product;
  const char* pitch;
  Vec4 sky, ground, accent;
};
constexpr Advert kAdverts[] = {
    {"BULL RUN TYCOON", "Build the biggest ranch in the valley!", {0.33f, 0.62f, 0.93f, 1},
     {0.36f, 0.66f, 0.24f, 1}, {0.85f, 0.25f, 0.18f, 1}},
    {"MATADOR MANIA", "Dodge, dance and collect the roses!", {0.95f, 0.55f, 0.30f, 1},
     {0.80f, 0.62f, 0.38f, 1}, {0.70f, 0.10f, 0.20f, 1}},
    {"HORN KART", "Race the herd across twelve tracks!", {0.20f, 0.22f, 0.45f, 1},
     {0.30f, 0.30f, 0.34f, 1}, {0.98f, 0.80f, 0.15f, 1}},
};

// Boxes let pointers through unless asked otherwise; of those built here, only the close button
// catches them.
RectTransform& Box(const char* name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                   Vec4 color, bool catchesPointers = false) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.Place(anchor, size, offset);
  UiImage& image = rt.gameObject().AddComponent<UiImage>();
  image.color = color;
  image.raycastTarget = catchesPointers;
  return rt;
}

Text& Label(const char* name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 offset,
            std::string text, int fontSize, Vec4 color, bool bold,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.Place(anchor, size, offset);
  Text& label = rt.gameObject().AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.alignment = alignment;
  return label;
}

const char* Kind(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
    case AdFormat::RewardedVideo: return "rewarded video";
    case AdFormat::Video: return "video";
    default: return "interstitial";
  }
}

bool IsRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedVideo;
}

}  // namespace

AdScreen& AdScreen::Open(const AdScreenOptions& options, std::function<void(ShowResult)> onClosed) {
  // The counter is shared by all networks and outlives each screen, so the adverts rotate: calls
  // 1, 2 and 3 take entries 0, 1 and 2, and call 4 takes 3 % 3 = 0.
  static int shown = 0;
  const Advert& ad = kAdverts[shown++ % std::size(kAdverts)];

  Canvas& canvas = CreateCanvas(kObjectName, options.sortingOrder);
  canvas.referenceResolution = {1920, 1080};
  canvas.matchWidthOrHeight = 0.5f;
  GameObject& root = canvas.gameObject();
  DontDestroyOnLoad(root);
  RectTransform& rt = *root.GetComponent<RectTransform>();

  // The backdrop catches every pointer: nothing of the game can be touched through the ad.
  RectTransform& backdrop = CreateUiObject("Backdrop", rt);
  backdrop.StretchToParent();
  UiImage& dark = backdrop.gameObject().AddComponent<UiImage>();
  dark.color = kBackdrop;

  // The advert itself: a sky, a field, a sun and the product's name.
  RectTransform& art = Box("Creative", backdrop, {0.5f, 0.5f}, {1500, 760}, {0, -40}, ad.sky);
  Box("Ground", art, {0.5f, 0}, {1500, 280}, {0, 0}, ad.ground);
  Box("Sun", art, {1, 1}, {150, 150}, {-60, -60}, {1, 0.93f, 0.55f, 1});
  Box("Barn", art, {0, 0}, {300, 220}, {180, 150}, ad.accent);
  // The roof rests on the barn: it sits 150 + 220 = 370 up and is 40 wider, so it starts 20
  // further left.
  Box("Roof", art, {0, 0}, {340, 60}, {160, 370}, kDark);
  Label("Product", art, {0.5f, 1}, {1400, 150}, {0, -120}, ad.product, 110, kWhite, true);
  Label("Pitch", art, {0.5f, 1}, {1400, 80}, {0, -250}, ad.pitch, 48, kWhite, false);
  Box("InstallButton", art, {0.5f, 0}, {460, 110}, {0, 60}, kBadge);
  Label("InstallCaption", art, {0.5f, 0}, {460, 110}, {0, 60}, "PLAY NOW", 52, kDark, true);

  // What the player must be able to tell at a glance: this is an advert, whose, how long.
  RectTransform& badge = Box("AdBadge", backdrop, {0, 1}, {170, 80}, {40, -30}, kBadge);
  Label("AdBadgeText", badge, {0.5f, 0.5f}, {170, 80}, {0, 0}, "AD", 56, kDark, true);
  Label("AdTitle", backdrop, {0.5f, 1}, {1100, 90}, {0, -25}, "ADVERTISEMENT", 64, kWhite, true);
  Label("AdSource", backdrop, {0.5f, 1}, {1100, 60}, {0, -105},
        std::string("Simulated ") + Kind(options.format) + " from " + options.network, 36, kSoft,
        false);

  AdScreen& screen = root.AddComponent<AdScreen>();
  screen.options_ = options;
  screen.onClosed_ = std::move(onClosed);
  screen.countdown_ = &Label("AdCountdown", backdrop, {0.5f, 0}, {1500, 70}, {0, 40}, "", 44,
                             kWhite, true);
  RectTransform& bar = Box("AdProgressBack", backdrop, {0.5f, 0}, {1500, 16}, {0, 20},
                           {0.2f, 0.2f, 0.24f, 1});
  RectTransform& fillRt = Box("AdProgress", bar, {0, 0.5f}, {1500, 16}, {0, 0}, kBadge);
  UiImage& fill = *fillRt.gameObject().GetComponent<UiImage>();
  fill.type = UiImage::Type::Filled;
  fill.fillMethod = UiImage::FillMethod::Horizontal;
  fill.fillAmount = 0;
  screen.progress_ = &fill;

  RectTransform& close = Box(kCloseButtonName, backdrop, {1, 1}, {260, 90}, {-40, -30},
                             {0.92f, 0.92f, 0.95f, 1}, true);
  Button& button = close.gameObject().AddComponent<Button>();
  button.targetGraphic = close.gameObject().GetComponent<UiImage>();
  // The listener holds a Ref, not a bare pointer, so a click that comes after the screen is gone
  // finds null and does nothing.
  button.onClick.AddListener([ref = Ref<AdScreen>(&screen)] {
    if (AdScreen* s = ref.Get()) s->Close();
  });
  screen.closeCaption_ = &Label("AdCloseCaption", close, {0.5f, 0.5f}, {260, 90}, {0, 0}, "", 40,
                                kDark, true);
  // Fills in the countdown and the button caption, which were created empty, before the first
  // Update. All three references must be set by now, as Refresh skips a missing one.
  screen.Refresh();
  Log::Info("{}: showing an ad ({})", options.network, Kind(options.format));
  return screen;
}

void AdScreen::Close() {
  End(finished() ? ShowResult::Finished : ShowResult::Skipped);
}

void AdScreen::Update() {
  if (closed_) return;
  elapsed_ += Time::unscaledDeltaTime();
  // The countdown wins a tie: if one long frame jumps from 1 s to 6 s in a 5 s ad, the viewer's
  // 1.5 s mark is passed too, but the ad counts as watched and lingers.
  if (options_.viewerClosesAfter && !finished() && elapsed_ >= *options_.viewerClosesAfter) {
    Log::Info("{}: the viewer closed the ad before its end", options_.network);
    End(ShowResult::Skipped);
    return;
  }
  // With 5 s of ad and 4 s of linger, an untouched screen closes itself at 9 s.
  if (elapsed_ >= options_.seconds + options_.lingerSeconds) {
    End(ShowResult::Finished);
    return;
  }
  Refresh();
}

void AdScreen::Refresh() {
  const float left = std::max(0.0f, options_.seconds - elapsed_);
  // Rounded up so that a running ad never shows 0: at 4.7 s of 5, 0.3 s is left and the text says
  // 1.
  const int seconds = static_cast<int>(std::ceil(left));
  std::string text;
  if (!finished()) {
    text = IsRewarded(options_.format) ? "Reward in " + std::to_string(seconds) + " s"
                                    : "Ad ends in " + std::to_string(seconds) + " s";
  } else {
    text = IsRewarded(options_.format) ? "Reward earned - close the ad to collect it"
                                    : "Thanks for watching";
  }
  if (Text* t = countdown_.Get()) t->text = text;
  // The caption changes at the same moment as the result Close would report.
  if (Text* t = closeCaption_.Get()) t->text = finished() ? "CLOSE  X" : "SKIP  X";
  if (UiImage* p = progress_.Get()) {
    // 2 s into a 5 s ad gives 0.4; an ad of zero length shows a full bar instead of dividing by
    // zero.
    p->fillAmount = options_.seconds > 0 ? std::min(1.0f, elapsed_ / options_.seconds) : 1;
  }
}

void AdScreen::End(ShowResult result) {
  // The first ending wins: a later Close or timeout neither destroys the object again nor reports
  // twice.
  if (closed_) return;
  closed_ = true;
  Destroy(gameObject());
  // The screen is marked for removal before anyone hears of the ending, so a callback that
  // asks for the next ad finds this network free.
  auto onClosed = std::move(onClosed_);
  // A moved-from std::function has an unspecified value, so the field is cleared explicitly; the
  // call below runs from the local and does not rely on this component.
  onClosed_ = nullptr;
  if (onClosed) onClosed(result);
}

}  // namespace hs::adnet
