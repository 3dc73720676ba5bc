#pragma once
// What the event system tells a component about a pointer (a mouse button or one finger).
// A component receives an event by deriving from the matching handler interface:
//
//   class Joystick : public Component, public IPointerDownHandler, public IDragHandler,
//                    public IPointerUpHandler { ... };
//
// The event system raycasts the pointer against the UI's graphics, then walks up from the
// graphic that was hit to the first object with an enabled component that handles the event.
// All positions are screen pixels, origin top-left, y down (as the window reports them).
#include "engine/core/Math.h"

namespace hs {

class Camera;

struct PointerEventData {
  int pointerId = 0;         // kMousePointerId for the mouse, a finger id for touches
  Vec2 position{0, 0};       // where the pointer is now
  Vec2 delta{0, 0};          // movement since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where it went down
  // The camera of the press. Screen-space canvases need none, so this is null for them.
  const Camera* pressEventCamera = nullptr;
};

// Input and the UI both name the mouse pointer; whichever header comes first defines it.
#ifndef HS_MOUSE_POINTER_ID_DEFINED
#define HS_MOUSE_POINTER_ID_DEFINED
inline constexpr int kMousePointerId = -1;
#endif

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that took the down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Down and up on the same handler, with no drag by another object in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

// Every move of a held pointer, even outside the object's rectangle.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace hs
