#pragma once
// The image widget: a tinted rectangle, optionally showing part of a texture, optionally only
// partly filled (health and timer bars, radial cooldowns).
#include "engine/draw/Image.h"
#include "engine/ui/Graphic.h"

namespace hs {

// A region of a texture. Without a texture a UiImage is a plain coloured rectangle.
struct Sprite {
  ImagePtr texture;
  Vec4 uvRect{0, 0, 1, 1};  // u0, v0, u1, v1 (v down, like the image rows)

  explicit operator bool() const { return texture != nullptr; }
  // The region's size in texture pixels.
  Vec2 pixelSize() const;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

class UiImage : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin : int { kLeft = 0, kRight = 1, kBottom = 0, kTop = 1 };
  enum RadialOrigin : int { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1; values outside are clamped when drawn
  // Shrinks the drawn rectangle to the sprite's proportions, centred.
  bool preserveAspect = false;

  // Sizes the RectTransform to the sprite's pixel size.
  void SetNativeSize();

  void Populate(ui_internal::DrawContext& ctx) override;

 private:
  Rect DrawRect(const Rect& full) const;
  void PopulateFilled(ui_internal::DrawContext& ctx, const Rect& r, Vec4 col) const;
  void PopulateRadial(ui_internal::DrawContext& ctx, const Rect& r, Vec4 col, float amount) const;
};

}  // namespace hs
