#pragma once
// The root of a UI tree: everything below it is laid out in its units and drawn on top of the
// 3D view. Like a phone UI it scales from a reference resolution, so a layout made for
// 1920x1080 keeps its proportions on any window.
//
// A Canvas below another Canvas is laid out as an ordinary rectangle of the outer one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hs {

class RectTransform;

class Canvas : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // one layout unit is `constantScale` pixels
    ScaleWithScreenSize,  // from referenceResolution, see matchWidthOrHeight
    // From referenceResolution by the smaller of the two ratios: the whole reference
    // rectangle always fits, and a screen of another shape only adds room (portrait adds
    // height), so a layout made for the reference never overlaps or leaves the screen.
    Expand,
  };
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  // 0 matches the screen width to the reference width, 1 the heights; values between blend
  // the two on a log scale, so 0.5 treats a too-wide and a too-tall screen alike.
  float matchWidthOrHeight = 0.5f;
  float constantScale = 1;
  // Higher orders draw later, on top, and receive pointers first; among equal orders the
  // canvas enabled last is on top.
  int sortingOrder = 0;

  // Pixels per layout unit on the current screen.
  float scaleFactor() const;
  // The canvas's size in layout units (the screen divided by the scale factor).
  Vec2 size() const;
  // No other Canvas above it.
  bool isRootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;
};

// An object with a RectTransform and a Canvas, at the root of the active scene.
Canvas& CreateCanvas(std::string name, int sortingOrder = 0);

}  // namespace hs
