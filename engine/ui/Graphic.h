#pragma once
// Something the UI draws on its object's RectTransform: the base of UiImage and Text.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/DrawList2D.h"

namespace hs {

class RectTransform;
namespace ui_internal {
struct DrawContext;
}

class Graphic : public Component {
 public:
  Vec4 color{1, 1, 1, 1};
  // Whether pointers stop at this graphic (and go to the handlers on it or above it).
  bool raycastTarget = true;

  // The tint a Button or Slider lays over `color` for its pressed and disabled states.
  Vec4 tint() const { return tint_; }
  void SetTint(Vec4 tint) { tint_ = tint; }
  Vec4 drawColor() const { return color * tint_; }

  RectTransform* rectTransform() const;

  // Adds this graphic's quads to the frame's draw list (the UI system calls it).
  virtual void Populate(ui_internal::DrawContext& ctx) = 0;

 private:
  Vec4 tint_{1, 1, 1, 1};
};

}  // namespace hs
