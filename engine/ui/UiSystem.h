#pragma once
// The UI's part of the frame: it lays out every root Canvas, fills the draw list the
// renderer puts over the 3D view, and routes pointers to widgets.
//
// Pointer routing. A press goes to the topmost graphic with raycastTarget under the pointer
// (later siblings are above earlier ones, higher-sorting canvases above lower ones); from
// there the event climbs the parents to the first enabled handler of its kind. Inactive
// objects and disabled components receive nothing. The object that took the press gets
// the drags and the release wherever the pointer goes. A click is a press and a release
// over the same click handler, unless another object took the pointer's drag in between
// (a scroll view dragged from one of its buttons). A drag by an object other than the
// pressed one starts after the pointer moves dragThreshold pixels; a drag by the pressed
// object itself (a joystick, a slider) starts with the first move.
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/DrawList2D.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toast.h"

namespace hs {

class Canvas;

class UiSystem : public WorldSystem {
 public:
  static UiSystem& Get() { return World::Current().GetSystem<UiSystem>(); }

  // The window's drawable size in pixels, set by whoever owns the window.
  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return screenSize_; }

  // This frame's UI quads; built on first use in each frame, so a frame nobody draws (a
  // headless one) builds none. Layout and hit-testing never need the list: a rectangle's
  // place on screen is worked out from its RectTransform chain whenever it is asked for.
  const DrawList2D& drawList();
  // Builds the list again now, whatever the frame.
  void BuildDrawList();

  // Pointer input in screen pixels (origin top-left, y down). A second down of a pointer
  // that is already down releases it first; a move or up of a pointer that is not down
  // does nothing.
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  // Ends a press without a click (the window lost focus, a touch was cancelled).
  void CancelPointer(int pointerId);
  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // Whether a UI graphic would take a press at this point; cameras ignore such drags.
  bool IsPointerOverUi(Vec2 position);
  // The object of the topmost raycast target at the point, or null.
  GameObject* Raycast(Vec2 position);
  // Every raycast target at the point, topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 position);

  float dragThreshold = 10;  // pixels

  ToastQueue& toasts() { return toasts_; }

  // Enabled canvases, kept by the canvases themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  void AfterUpdate(float dt) override;

 private:
  struct PointerState {
    Ref<GameObject> press;  // takes the up; null once a drag elsewhere took over
    Ref<GameObject> click;  // the click handler under the press
    Ref<GameObject> drag;
    Vec2 pressPosition{0, 0};
    Vec2 position{0, 0};
    bool dragging = false;
    bool eligibleForClick = false;
  };
  PointerEventData EventData(int id, const PointerState& s, Vec2 delta) const;
  void Release(int pointerId, Vec2 position, bool allowClick);
  void DrawToast();
  std::vector<Canvas*> RootCanvasesInDrawOrder() const;
  template <class F>
  void WalkCanvases(F&& visit) const;

  Vec2 screenSize_{1280, 720};
  DrawList2D drawList_;
  uint64_t builtFrame_ = ~uint64_t{0};  // no frame yet
  std::map<int, PointerState> pointers_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  ToastQueue toasts_;
};

}  // namespace hs
