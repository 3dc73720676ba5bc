/*
 * Turns key, d-pad and stick presses into focus moves, activations and back steps over the menu
 * widgets. Update polls the devices and calls Move, Activate or Back; LateUpdate then fits the
 * ring around the result. All of them share focused_, the current widget, and keyboardMode_, which
 * decides whether the ring shows. EnsureFocus repairs the focus before it is used, since panels
 * can open or close at any time and cover or remove the widget.
 */
#include "game/frontend/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace hs {

namespace {
constexpr float kStickThreshold = 0.5f;

constexpr float kOutOfLine = 1e6f;  // added to a widget not level with the focused one

Vec2 Centre(const Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// A widget without a RectTransform gives an empty rectangle.
Rect ScreenRectOf(const Selectable& s) {
  const RectTransform* rt = s.gameObject().GetComponent<RectTransform>();
  return rt ? rt->ScreenRect() : Rect{};
}

// Climbs from the hit object through its parents, so hitting a label inside a button counts as
// hitting the button. A null hit gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

Vec2 DirectionVector(MenuNavigation::Direction d) {
  switch (d) {
    case MenuNavigation::Direction::Left: return {-1, 0};
    case MenuNavigation::Direction::Right: return {1, 0};
    case MenuNavigation::Direction::Up: return {0, -1};  // screen y grows downward
    case MenuNavigation::Direction::Down: return {0, 1};
  }
  return {0, 0};
}
}  // namespace

// Casts a ray at the widget's centre and asks whether it lands on the widget or one of its
// children. Empty rectangles are refused first, as they have no area to press.
bool MenuNavigation::IsReachable(const Selectable& s) {
  if (!s.IsInteractable() || !s.gameObject().GetComponent<RectTransform>()) return false;
  const Rect r = ScreenRectOf(s);
  if (r.width <= 0 || r.height <= 0) return false;
  return IsSelfOrBelow(UiSystem::Get().Raycast(Centre(r)), s.gameObject());
}

std::vector<Selectable*> MenuNavigation::Reachable() {
  std::vector<Selectable*> out;
  for (Selectable* s : FindObjectsOfType<Selectable>()) {
    if (IsReachable(*s)) out.push_back(s);
  }
  return out;
}

// Stores the widget unchecked; while the ring shows, EnsureFocus replaces it if it cannot be
// reached.
void MenuNavigation::Focus(Selectable* selectable) {
  focused_ = selectable;
}

void MenuNavigation::EnsureFocus() {
  // Checked every frame the ring shows: the widget in focus alone, unless it has gone.
  if (const Selectable* s = focused_.Get(); s && s->gameObject().activeInHierarchy() &&
                                             IsReachable(*s))
    return;
  const std::vector<Selectable*> reachable = Reachable();
  // The top-left-most widget, reading order: rows first.
  Selectable* best = nullptr;
  Vec2 bestCentre{0, 0};
  for (Selectable* s : reachable) {
    const Vec2 c = Centre(ScreenRectOf(*s));
    // Centres within one unit vertically count as the same row. With (300, 100) as best so far,
    // (100, 100.5) wins because it is further left in that row.
    const bool above = !best || c.y < bestCentre.y - 1 ||
                       (std::abs(c.y - bestCentre.y) <= 1 && c.x < bestCentre.x);
    if (above) {
      best = s;
      bestCentre = c;
    }
  }
  // This is null when nothing is reachable, so callers test the focus after EnsureFocus.
  focused_ = best;
}

void MenuNavigation::Move(Direction direction) {
  // The first press only shows where the focus is.
  const bool revealing = !keyboardMode_;
  keyboardMode_ = true;
  EnsureFocus();
  if (revealing) return;
  Selectable* from = focused_.Get();
  if (!from) return;
  // Left and right change a slider's value and keep the focus on it; up and down fall through to
  // the search below, which is the way off the slider.
  if (auto* slider = dynamic_cast<Slider*>(from);
      slider && (direction == Direction::Left || direction == Direction::Right)) {
    const float step = (slider->maxValue - slider->minValue) * kSliderStep;
    slider->SetValue(slider->value() + (direction == Direction::Right ? step : -step));
    return;
  }
  const Vec2 dir = DirectionVector(direction);
  const Rect fromRect = ScreenRectOf(*from);
  const Vec2 origin = Centre(fromRect);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : Reachable()) {
    if (s == from) continue;
    const Rect r = ScreenRectOf(*s);
    const Vec2 d = Centre(r) - origin;
    const float along = glm::dot(d, dir);
    // Drops widgets behind this one, and those with practically no progress in the pressed
    // direction.
    if (along <= 1) continue;
    // As dir has length 1, this is the sideways distance. Pressing right with d = (30, 40) gives
    // along 30 and across 40, which is outside the 45-degree cone.
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Widgets level with this one (their sides overlap its sides) come first, the nearest of
    // them: the row below wins over a wide button further down centred under this one. Then
    // those within 45 degrees of the direction, then the rest; among those straight ahead
    // wins over nearer but far off to the side.
    const bool level = dir.x != 0 ? r.y < fromRect.y + fromRect.height && fromRect.y < r.y + r.height
                                  : r.x < fromRect.x + fromRect.width && fromRect.x < r.x + r.width;
    const bool inCone = across <= along;
    // The offsets split scores into three bands, so a lower band wins whatever the distance on
    // screen. A level widget 900 ahead scores 900 and beats one in the cone at 100 ahead and 40
    // across, which scores 1000180.
    const float score = level    ? along + across / 2
                        : inCone ? kOutOfLine + along + 2 * across
                                 : 2 * kOutOfLine + along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) focused_ = best;
}

// Unlike Move, the first press acts at once, even if the ring was hidden: EnsureFocus picks a
// widget and it is pressed. A focused slider ignores the press.
void MenuNavigation::Activate() {
  keyboardMode_ = true;
  EnsureFocus();
  Selectable* s = focused_.Get();
  if (!s || !s->IsInteractable()) return;
  if (auto* button = dynamic_cast<Button*>(s)) {
    button->Click();
  } else if (auto* toggle = dynamic_cast<Toggle*>(s)) {
    toggle->SetIsOn(!toggle->isOn());
  }
}

void MenuNavigation::Back() {
  keyboardMode_ = true;
  // A screen of another canvas over ours (a full-screen ad) takes the key: nothing under it
  // closes.
  UiSystem& ui = UiSystem::Get();
  const GameObject* top = ui.Raycast(ui.screenSize() / 2.0f);
  // No hit at the screen centre lets the key through; just a hit outside this component's own
  // hierarchy blocks it.
  if (top && !IsSelfOrBelow(top, gameObject())) return;
  for (const Layer& layer : layers) {
    if (!layer.panel || !layer.panel->activeInHierarchy()) continue;
    if (layer.back) layer.back();
    // Stopping at the first shown panel makes one press go back a single step, even when several
    // listed panels are open.
    return;
  }
}

void MenuNavigation::ReadDevices() {
  const Input& input = Input::Get();
  // Cleared before the keys are read, so a key pressed in the same frame as a click turns the mode
  // on again.
  if (input.GetMouseButtonDown(MouseButton::Left) || input.touchCount() > 0) keyboardMode_ = false;
  bool left = input.GetKeyDown(Key::Left), right = input.GetKeyDown(Key::Right);
  bool up = input.GetKeyDown(Key::Up), down = input.GetKeyDown(Key::Down);
  bool activate = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space);
  bool back = input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Backspace);
  Vec2 stick{0, 0};
  for (int i = 0; i < input.gamepadCount(); ++i) {
    const Gamepad* pad = input.GetGamepad(i);
    left |= pad->GetButtonDown(GamepadButton::DPadLeft);
    right |= pad->GetButtonDown(GamepadButton::DPadRight);
    up |= pad->GetButtonDown(GamepadButton::DPadUp);
    down |= pad->GetButtonDown(GamepadButton::DPadDown);
    activate |= pad->GetButtonDown(GamepadButton::A);
    back |= pad->GetButtonDown(GamepadButton::B);
    const Vec2 s = pad->LeftStick();
    // With several pads connected, the stick pushed furthest counts.
    if (glm::length(s) > glm::length(stick)) stick = s;
  }
  // The stick counts once per push past the threshold, like a d-pad press.
  auto pushed = [&](float now, float before) {
    return std::abs(now) > kStickThreshold && std::abs(before) <= kStickThreshold;
  };
  // Going from 0.3 to 0.7 counts as a press, while 0.7 to 0.9 does not; the axis must first be
  // read at 0.5 or below. Each axis is tested separately, so a diagonal push can move twice.
  if (pushed(stick.x, lastStick_.x)) (stick.x < 0 ? left : right) = true;
  // Positive stick y means up, the reverse of screen y.
  if (pushed(stick.y, lastStick_.y)) (stick.y > 0 ? up : down) = true;
  // Saved after both tests, which need the previous frame's position.
  lastStick_ = stick;

  if (left) Move(Direction::Left);
  if (right) Move(Direction::Right);
  if (up) Move(Direction::Up);
  if (down) Move(Direction::Down);
  if (activate) Activate();
  if (back) Back();
}

bool MenuNavigation::AnyLayerShown() const {
  for (const Layer& layer : layers) {
    if (layer.panel && layer.panel->activeInHierarchy()) return true;
  }
  return false;
}

void MenuNavigation::Update() {
  if (onlyOverLayers && !AnyLayerShown()) {
    // Leaving the mode here makes LateUpdate hide the ring once the last listed panel closes.
    keyboardMode_ = false;
    return;
  }
  ReadDevices();
}

void MenuNavigation::LateUpdate() {
  RectTransform* ring = focusRing.Get();
  if (!ring) return;
  // Checked again after Update, because the press just handled may have closed the focused
  // widget's panel.
  if (keyboardMode_) EnsureFocus();
  Selectable* s = focused_.Get();
  const bool show = keyboardMode_ && s;
  if (ring->gameObject().activeSelf() != show) ring->gameObject().SetActive(show);
  if (!show) return;
  const Canvas* canvas = ring->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1;
  const Rect r = ScreenRectOf(*s);
  // Screen size is divided by the canvas scale to get layout units, then the margin is added on
  // both sides. At scale 2, a 200 by 80 widget gets a ring of 120 by 60.
  ring->sizeDelta = Vec2(r.width, r.height) / scale + Vec2(2 * kRingMargin);
  ring->SetScreenPosition(Centre(r));
}

}  // namespace hs
