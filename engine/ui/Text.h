#pragma once
// A label: UTF-8 text drawn from a TrueType font, laid out inside its RectTransform.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace hs {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let pointers through to what they sit on

  std::string text;
  int fontSize = 14;  // layout units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  FontPtr font;  // null: DejaVu Sans, regular or bold as `bold` says
  float lineSpacing = 1;
  // Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops lines that do not fit the rectangle's height.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Best fit picks the largest size in [min, max] at which the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  Font* resolvedFont() const;
  // The size the text is drawn at in its current rectangle (differs only with best fit).
  int EffectiveFontSize();
  // Size of the text on one line per '\n' at fontSize, with no wrapping.
  Vec2 PreferredSize();

  void Populate(ui_internal::DrawContext& ctx) override;

 private:
  const std::u32string& Decoded();
  int BestFitSize(Font& f, const Rect& box);
  std::string decodedFrom_;
  std::u32string decoded_;
  bool decodedValid_ = false;
};

}  // namespace hs
