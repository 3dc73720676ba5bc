#pragma once
// Keyboard and gamepad for the menus: the arrow keys or the d-pad (or the left stick) move
// the focus to the nearest button in that direction, Enter, Space or the pad's A presses the
// focused button (flips a toggle), left and right move a focused slider by a tenth, and Esc,
// Backspace or B go back one panel.
//
// The first arrow press after the mouse was used only shows the focus (on the top-left
// widget of the panel on top). Only what a pointer could press is focusable: active,
// interactable widgets whose centre is not covered by something else, so an open dialog keeps
// the focus inside it. The focus ring shows from the first key or pad press until the mouse
// is used again.
//
// `layers` name the panels from the topmost down with what going back from each does; the
// first one shown takes the back press. With `onlyOverLayers` the keys and the pad are left to
// the game unless one of those panels is shown (a level's dialogs over the play).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hs {

class RectTransform;
class Selectable;

class MenuNavigation : public Component {
 public:
  struct Layer {
    Ref<GameObject> panel;
    std::function<void()> back;  // empty: back does nothing while this panel is on top
  };
  std::vector<Layer> layers;
  bool onlyOverLayers = false;
  Ref<RectTransform> focusRing;  // placed around the focused widget
  static constexpr float kRingMargin = 10;  // layout units around the widget
  static constexpr float kSliderStep = 0.1f;

  void Update() override;
  void LateUpdate() override;

  enum class Direction { Left, Right, Up, Down };
  // What the keys and the pad do, callable directly.
  void Move(Direction direction);
  void Activate();
  void Back();

  Selectable* focused() const { return focused_.Get(); }
  void Focus(Selectable* selectable);
  bool ringShown() const { return keyboardMode_; }
  // Every widget a pointer could press now, in no particular order.
  static std::vector<Selectable*> Reachable();
  static bool IsReachable(const Selectable& s);

 private:
  void EnsureFocus();
  void ReadDevices();
  bool AnyLayerShown() const;
  Ref<Selectable> focused_;
  bool keyboardMode_ = false;
  Vec2 lastStick_{0, 0};
};

}  // namespace hs
