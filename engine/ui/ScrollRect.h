#pragma once
// A viewport over a larger content rectangle that the player drags to scroll. The content
// must be a child of the viewport; everything outside the viewport is clipped. With the
// clamped movement the content never uncovers the viewport: content larger than the
// viewport stops at its edges, smaller content rests at the top (and the left). Only the
// axes that scroll are clamped.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace hs {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Clamped, Unrestricted };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  // The normalized position after each change made by dragging or by the setters.
  UiEvent<Vec2> onValueChanged;

  // 0 shows the left (bottom) end of the content, 1 the right (top) end. Only meaningful
  // on an axis where the content is larger than the viewport; 0 otherwise.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  // Scrolls so that `child` (anywhere under the content) is centred, as far as the clamp lets.
  void ScrollTo(const RectTransform& child);
  bool isDragging() const { return dragging_; }

  // The viewport the content is clipped to.
  RectTransform* viewRect() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnDisable() override { dragging_ = false; }

 private:
  struct Bounds {
    Vec2 viewMin, viewMax, contentMin, contentMax;  // in the viewport's layout space
  };
  bool ComputeBounds(Bounds& b) const;
  // Moves the content by `offset`, given in the viewport's layout space.
  void MoveContent(Vec2 offset);
  void Clamp();
  void Notify(Vec2 before);

  bool dragging_ = false;
  Vec2 contentStart_{0, 0};
  Vec2 cursorStart_{0, 0};
};

}  // namespace hs
