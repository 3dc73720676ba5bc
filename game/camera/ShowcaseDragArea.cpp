#include "game/camera/ShowcaseDragArea.h"

#include "game/camera/CameraRotate.h"
#include "kits/touchcontrols/TouchControls.h"

namespace hs {

CameraRotate* ShowcaseDragArea::Camera() const {
  if (CameraRotate* own = cameraRotate.Get()) return own;
  return CameraRotate::instance.Get();
}

void ShowcaseDragArea::OnPointerDown(const PointerEventData& e) {
  TouchControls::ClaimPointer(e.pointerId);
  dragging_ = true;
  if (CameraRotate* cam = Camera()) cam->DragStarted();
}

void ShowcaseDragArea::OnDrag(const PointerEventData& e) {
  CameraRotate* cam = Camera();
  if (!cam) return;
  // The same units the drag axes use: screen pixels scaled, y turned to point up.
  const TouchControlsTuning& tuning = TouchControls::Tuning();
  const float scale =
      e.pointerId == kMousePointerId ? tuning.mouseDragScale : tuning.touchDragScale;
  cam->AddDrag(Vec2(e.delta.x, -e.delta.y) * scale);
}

void ShowcaseDragArea::OnPointerUp(const PointerEventData&) {
  dragging_ = false;
  if (CameraRotate* cam = Camera()) cam->DragEnded();
}

void ShowcaseDragArea::OnDisable() {
  // A panel hidden mid-drag gets no release: end the drag here so the camera settles.
  if (!dragging_) return;
  dragging_ = false;
  if (CameraRotate* cam = Camera()) cam->DragEnded();
}

}  // namespace hs
