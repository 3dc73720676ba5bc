#pragma once
// The look shared by the game's screens: a 1920x1080 reference canvas, dark cards with a gold
// rim, orange buttons with dark lettering, and large white text, so every label reads at
// 1280x720 as well as at 1920x1080.
//
// Positions are layout units of the parent, y up; `Place` anchors use (0,0) lower-left and
// (1,1) upper-right.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace hs {
class Button;
class Canvas;
class RectTransform;
}  // namespace hs

namespace hs::content::ui {

namespace Palette {
inline constexpr Vec4 kCard{0.09f, 0.11f, 0.18f, 0.96f};
inline constexpr Vec4 kCardHeader{0.14f, 0.17f, 0.27f, 1};
inline constexpr Vec4 kRim{0.95f, 0.70f, 0.22f, 1};
inline constexpr Vec4 kDim{0, 0, 0, 0.6f};
inline constexpr Vec4 kButton{0.98f, 0.55f, 0.15f, 1};
inline constexpr Vec4 kButtonQuiet{0.32f, 0.37f, 0.50f, 1};
inline constexpr Vec4 kButtonText{0.10f, 0.07f, 0.04f, 1};
inline constexpr Vec4 kText{1, 1, 1, 1};
inline constexpr Vec4 kTextSoft{0.80f, 0.84f, 0.92f, 1};
inline constexpr Vec4 kGold{1, 0.82f, 0.25f, 1};
inline constexpr Vec4 kCashGreen{0.45f, 0.90f, 0.45f, 1};
inline constexpr Vec4 kAlarm{1, 0.32f, 0.28f, 1};
inline constexpr Vec4 kPill{0.05f, 0.06f, 0.10f, 0.78f};
}  // namespace Palette

namespace Size {
inline constexpr int kTitle = 72;
inline constexpr int kHeading = 56;
inline constexpr int kBody = 44;
inline constexpr int kSmall = 34;
}  // namespace Size

// A screen-space canvas scaled from 1920x1080.
Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0);

// An empty rectangle filling its parent (a panel that groups others and draws nothing).
RectTransform& MakeLayer(const std::string& name, RectTransform& parent);

// A modal panel: a dimmed full-screen backdrop that catches pointers, holding a centred card
// of `cardSize` with a rim and a header strip that shows `title`. Returns the backdrop; the
// card is `CardOf(backdrop)`.
RectTransform& MakeModal(const std::string& name, RectTransform& parent, Vec2 cardSize,
                         const std::string& title, Vec4 titleColor = Palette::kGold);
RectTransform& CardOf(RectTransform& modal);

// A plain coloured rectangle placed at `anchor` (anchor and pivot), `size`, `offset`.
RectTransform& MakeBox(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                       Vec2 offset, Vec4 color);

// A label placed like MakeBox.
Text& MakeLabel(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                const std::string& text, int fontSize = Size::kBody,
                TextAnchor alignment = TextAnchor::MiddleCenter, Vec4 color = Palette::kText,
                bool bold = false);

// A button with a centred bold caption; `onClick` (if given) runs on every click.
Button& MakeButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset, const std::string& caption, std::function<void()> onClick,
                   Vec4 color = Palette::kButton, int fontSize = Size::kBody);

// Solid-colour sprites drawn into small images (the procedural art of the UI).
Sprite SolidSprite(uint32_t rgba);
// A five-pointed star of `rgba` on a transparent square.
Sprite StarSprite(uint32_t rgba);
// A round disc of `rgba` on a transparent square, its edge smoothed; with `ring` above 0 only
// an outer band of that share of the radius is filled.
Sprite DiscSprite(uint32_t rgba, float ring = 0);

// The ring of four thin bars that MenuNavigation places around the focused widget; hidden.
// Made last, so it is drawn over everything.
RectTransform& MakeFocusRing(RectTransform& root);

}  // namespace hs::content::ui
