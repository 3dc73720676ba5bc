/*
 * Builds the basic widgets of the game's screens and draws their simple sprites in memory. The
 * Make functions each create an object below the given parent, place it, add its components and
 * return a reference, so larger pieces are nested from smaller ones: a modal from a layer, boxes
 * and a label, a button from a box and a label. Boxes catch pointers unless the caller turns that
 * off. The sprite functions fill a small image pixel by pixel and hand it over as the sprite's
 * texture.
 */
#include "content/scenes/SceneUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace hs::content::ui {
namespace {
// Shows on both sides of the card, so it counts twice: a 1000x840 card gets a 1012x852 rim.
constexpr float kRim = 6;
constexpr float kHeaderHeight = 120;
// Shared by MakeModal and CardOf, which finds the card by this name.
constexpr const char kCardName[] = "Card";

UiImage& AddImage(RectTransform& rt, Vec4 color, bool catchesPointers) {
  UiImage& image = rt.gameObject().AddComponent<UiImage>();
  image.color = color;
  image.raycastTarget = catchesPointers;
  return image;
}
}  // namespace

Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
  Canvas& canvas = CreateCanvas(name, sortingOrder);
  canvas.referenceResolution = {1920, 1080};
  canvas.matchWidthOrHeight = 0.5f;
  return canvas;
}

RectTransform& MakeLayer(const std::string& name, RectTransform& parent) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.StretchToParent();
  return rt;
}

// The nesting is backdrop, rim, card, header. Hiding the returned backdrop therefore hides the
// whole dialog, and content belongs on the card, not on the backdrop.
RectTransform& MakeModal(const std::string& name, RectTransform& parent, Vec2 cardSize,
                         const std::string& title, Vec4 titleColor) {
  RectTransform& backdrop = MakeLayer(name, parent);
  AddImage(backdrop, Palette::kDim, true);

  // The rim is a slightly larger gold box behind the card: a framed look without textures.
  RectTransform& rim =
      MakeBox("Rim", backdrop, {0.5f, 0.5f}, cardSize + Vec2(2 * kRim), {0, 0}, Palette::kRim);
  RectTransform& card = MakeBox(kCardName, rim, {0.5f, 0.5f}, cardSize, {0, 0}, Palette::kCard);
  RectTransform& header =
      MakeBox("Header", card, {0.5f, 1}, {cardSize.x, kHeaderHeight}, {0, 0}, Palette::kCardHeader);
  MakeLabel("Title", header, {0.5f, 0.5f}, {cardSize.x - 40, kHeaderHeight}, {0, 0}, title,
            Size::kHeading, TextAnchor::MiddleCenter, titleColor, true);
  return backdrop;
}

// Follows the fixed path "Rim/Card", so `modal` must be a backdrop from MakeModal whose rim and
// card still have their names and places.
RectTransform& CardOf(RectTransform& modal) {
  Transform* card = modal.transform().Find(std::string("Rim/") + kCardName);
  return *card->gameObject().GetComponent<RectTransform>();
}

RectTransform& MakeBox(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                       Vec2 offset, Vec4 color) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.Place(anchor, size, offset);
  AddImage(rt, color, true);
  return rt;
}

Text& MakeLabel(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                const std::string& text, int fontSize, TextAnchor alignment, Vec4 color,
                bool bold) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.Place(anchor, size, offset);
  Text& label = rt.gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  label.bold = bold;
  return label;
}

Button& MakeButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size,
                   Vec2 offset, const std::string& caption, std::function<void()> onClick,
                   Vec4 color, int fontSize) {
  RectTransform& rt = MakeBox(name, parent, anchor, size, offset, color);
  Button& button = rt.gameObject().AddComponent<Button>();
  button.targetGraphic = rt.gameObject().GetComponent<UiImage>();
  // Dark lettering on light buttons, white on dark ones.
  const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  // The weights follow the eye's sensitivity to each channel, and alpha is ignored. The default
  // orange gives 0.294 + 0.325 + 0.017 = 0.64 and gets dark text; the quiet button's blue-grey
  // gives about 0.37 and gets white.
  const Vec4 textColor = luminance > 0.5f ? Palette::kButtonText : Palette::kText;
  MakeLabel("Caption", rt, {0.5f, 0.5f}, size - Vec2(16), {0, 0}, caption, fontSize,
            TextAnchor::MiddleCenter, textColor, true);
  // An empty function is not registered, because calling an empty std::function throws.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

Sprite SolidSprite(uint32_t rgba) {
  Sprite sprite;
  sprite.texture = Image::Create(4, 4, rgba);
  return sprite;
}

Sprite StarSprite(uint32_t rgba) {
  constexpr int kSize = 64;
  // The low byte of `rgba` is alpha. The image starts with the full colour at alpha 0, so the loop
  // below only has to write alpha, and transparent pixels beside the edge hold the same colour
  // instead of black.
  ImagePtr image = Image::Create(kSize, kSize, rgba & 0xffffff00u);
  // Ten corners alternating between the outer and inner radius, the first pointing up.
  Vec2 corners[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at 90 degrees and steps by 36. Rows count downwards, hence the minus on the sine:
    // corner 0 lands at y = 0.52 - 0.48 = 0.04, near the top. The lowest tips reach only about
    // 0.91, which is why the centre sits slightly below the middle.
    const float angle = std::numbers::pi_v<float> * (0.5f + 0.2f * static_cast<float>(i));
    const float radius = i % 2 == 0 ? 0.48f : 0.2f;
    corners[i] = {0.5f + radius * std::cos(angle), 0.52f - radius * std::sin(angle)};
  }
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Vec2 p{(static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize};
      bool inside = false;  // even-odd rule over the star's outline
      // `j` trails `i` by one corner and starts at 9, so the first edge closes the outline from
      // the last corner to the first.
      for (int i = 0, j = 9; i < 10; j = i++) {
        const Vec2 a = corners[i], b = corners[j];
        // The first test passes only for edges that cross the pixel's row, so a.y and b.y differ
        // and the division cannot be by zero. Comparing both ends with the same strict sign counts
        // a corner shared by two edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
          inside = !inside;
        }
      }
      if (inside) image->rgba[static_cast<size_t>(y * kSize + x) * 4 + 3] = uint8_t(rgba & 0xff);
    }
  }
  Sprite sprite;
  sprite.texture = std::move(image);
  return sprite;
}

Sprite DiscSprite(uint32_t rgba, float ring) {
  constexpr int kSize = 128;
  ImagePtr image = Image::Create(kSize, kSize, rgba & 0xffffff00u);
  // Without a ring, inner = -1 makes the second clamp below 1 at every distance, so the disc is
  // filled to its centre. With ring = 0.25, outer is 63 and inner 47.25, leaving a band about 16
  // pixels wide.
  const float outer = kSize / 2.0f - 1, inner = ring > 0 ? outer * (1 - ring) : -1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - kSize / 2.0f,
                                 static_cast<float>(y) + 0.5f - kSize / 2.0f);
      // One pixel of fade on each edge.
      const float cover = std::clamp(outer - d, 0.0f, 1.0f) * std::clamp(d - inner, 0.0f, 1.0f);
      image->rgba[static_cast<size_t>(y * kSize + x) * 4 + 3] =
          static_cast<uint8_t>(static_cast<float>(rgba & 0xff) * cover);
    }
  }
  Sprite sprite;
  sprite.texture = std::move(image);
  return sprite;
}

// Each bar is anchored along one whole side with a size of 0 in that direction, so resizing the
// ring stretches the bars while their thickness stays 8. The 100x100 size is just a start value.
RectTransform& MakeFocusRing(RectTransform& root) {
  RectTransform& ring = CreateUiObject("FocusRing", root);
  ring.Place({0.5f, 0.5f}, {100, 100});
  constexpr float kThickness = 8;
  const struct {
    const char* name;
    Vec2 min, max, size;
  } edges[] = {{"Top", {0, 1}, {1, 1}, {0, kThickness}},
               {"Bottom", {0, 0}, {1, 0}, {0, kThickness}},
               {"Left", {0, 0}, {0, 1}, {kThickness, 0}},
               {"Right", {1, 0}, {1, 1}, {kThickness, 0}}};
  for (const auto& e : edges) {
    RectTransform& bar = CreateUiObject(e.name, ring);
    bar.SetAnchors(e.min, e.max);
    bar.sizeDelta = e.size;
    UiImage& image = bar.gameObject().AddComponent<UiImage>();
    image.color = {1, 1, 1, 1};
    // The ring lies over the focused widget and must not take the presses meant for it.
    image.raycastTarget = false;
  }
  ring.gameObject().SetActive(false);
  return ring;
}

}  // namespace hs::content::ui
