#pragma once
// The showcase's drag panel: put it on a UI object (with a transparent image to catch
// presses) over the bull and team showcase. A press on it starts the showcase camera's drag
// and its release ends it; the movement in between is handed to the camera, since the touch
// controls leave presses over the UI out of their drag axes. The press is claimed, so it is
// never counted twice.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace hs {

class CameraRotate;

class ShowcaseDragArea : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
 public:
  // The camera to turn; CameraRotate::instance when unset.
  Ref<CameraRotate> cameraRotate;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  CameraRotate* Camera() const;
  bool dragging_ = false;
};

}  // namespace hs
