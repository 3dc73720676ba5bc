#pragma once
// The controls the game reads: named axes and buttons and emulated keys, fed by the desktop's
// devices and by on-screen controls, over the current world's Input.
//
// Axes
//   "Horizontal"  keys D / Right arrow = +1, A / Left arrow = -1; gamepad left stick x
//   "Vertical"    keys W / Up arrow = +1, S / Down arrow = -1; gamepad left stick y (up = +1)
//   "Mouse X"     this frame's drag on the free screen area, right = +
//   "Mouse Y"     the same, up the screen = +
//   GetAxis smooths the keyboard part like a game-engine axis: it moves towards the keys'
//   value at `sensitivity` per second, falls back to 0 at `gravity` per second, and with
//   `snap` jumps to 0 first when the opposite key takes over. Sticks and on-screen overrides
//   are not smoothed. Of keyboard, sticks and override, the one of largest magnitude wins.
//   GetAxisRaw is the same without smoothing (keys give -1, 0 or 1).
//   The drag axes are sums, scaled from pixels by `mouseDragScale` / `touchDragScale`:
//   the mouse moved with the left or right button held (from the frame after the press),
//   every touch's movement, and the right stick (× `stickLookSpeed` per second of unscaled
//   time); pointers claimed by the UI or an on-screen control do not count. An override set
//   for a drag axis is added each frame while it is set.
//
// Buttons (held, went down this frame, went up this frame)
//   "Jump"          Space; gamepad A
//   "Sprint"        Left or Right Shift; gamepad shoulder buttons, triggers past
//                   `triggerThreshold`
//   "Attack"        Left or Right Ctrl; gamepad A or X
//   "Fire1"         as "Attack"
//   "Cancel"        Escape; gamepad B or Back
//   Any other name exists once an on-screen control sets it with SetButton.
//
// Keys
//   GetKey/GetKeyDown/GetKeyUp read the keyboard together with emulated keys: SetKey from an
//   on-screen button, and gamepad A as Space (jump) and gamepad Y as Tab (strafe). Debug keys
//   (P, O, N, M, Z) read the same way.
//
// Timing: everything is worked out once per frame, just after Input applies the frame's
// events. Controls set while the events are applied (UI pointer handlers) count in the same
// frame; set later in the frame, they count from the next. A press that is set and released
// between two frames still reads as held for one frame.
//
// Reading a name that is neither listed here nor set by SetAxis/SetButton logs one warning for
// that name and reads as 0 / not pressed.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace hs {

struct TouchControlsTuning {
  float sensitivity = 3;  // keyboard axis rise, units per second
  float gravity = 3;      // keyboard axis fall back to 0, units per second
  bool snap = true;
  float mouseDragScale = 0.1f;  // drag axis units per mouse pixel
  float touchDragScale = 0.1f;  // drag axis units per touch pixel
  float stickLookSpeed = 30;    // drag axis units per second at full right stick
  float triggerThreshold = 0.5f;
};

class TouchControls {
 public:
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // An on-screen control's value for `name` until changed or cleared: clamped to -1..1,
  // except on the drag axes, where it is a per-frame movement.
  static void SetAxis(std::string_view name, float value);
  static void ClearAxis(std::string_view name);
  // A drag seen by an on-screen look area, in drag-axis units (x right, y up): added to
  // "Mouse X" and "Mouse Y" once, in the frame's drag (the same frame when given while the
  // events are applied, else the next).
  static void AddDrag(Vec2 axisUnits);

  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static void SetButton(std::string_view name, bool pressed);

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static void SetKey(Key key, bool down);

  // A claimed pointer (kMousePointerId or a touch id) is the UI's or an on-screen control's:
  // its movement is not a free-area drag. A claim lasts until that pointer is released.
  static void ClaimPointer(int pointerId);
  static bool IsPointerClaimed(int pointerId);
  // Asked for every pointer as it goes down (the left mouse button or a touch); true claims
  // it. Typically "is the position over the UI". An empty test claims nothing by itself.
  using ClaimTest = std::function<bool(int pointerId, Vec2 position)>;
  static void SetClaimTest(ClaimTest test);

  // Drops every override, on-screen button, emulated key and claim (also done on scene load,
  // since the controls that set them are gone).
  static void ClearVirtualControls();

  static TouchControlsTuning& Tuning();
};

}  // namespace hs
