/*
 * Merges keys, gamepads, free-screen drags and on-screen controls into named axes, named buttons
 * and keys. The public functions work on one TouchControlsState belonging to the current world,
 * whose EarlyFrame samples the devices once per frame. Presses from SetKey and SetButton and
 * movement from AddDrag wait for that sampling, while an axis value from SetAxis is seen by the
 * next read. Claims mark pointers that belong to a control, which keeps their movement out of the
 * free-screen drag.
 */
#include "kits/touchcontrols/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace hs {
namespace {

// One device-backed axis. Either key of a pair counts as that side being held.
struct MoveAxis {
  const char* name;
  Key positive[2];
  Key negative[2];
  GamepadAxis stick;
};
constexpr MoveAxis kMoveAxes[] = {
    {"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}, GamepadAxis::LeftX},
    {"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}, GamepadAxis::LeftY},
};
constexpr const char* kDragAxes[] = {"Mouse X", "Mouse Y"};

struct ButtonSources {
  const char* name;
  std::vector<Key> keys;
  std::vector<GamepadButton> padButtons;
  std::vector<GamepadAxis> triggers;
};
const std::vector<ButtonSources>& ButtonTable() {
  using B = GamepadButton;
  // Each ButtonState keeps a pointer to its row, so the table must outlive them and its rows must
  // not move; a static const vector gives both.
  static const std::vector<ButtonSources> table = {
      {"Jump", {Key::Space}, {B::A}, {}},
      {"Sprint",
       {Key::LeftShift, Key::RightShift},
       {B::LeftShoulder, B::RightShoulder},
       {GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}},
      {"Attack", {Key::LeftCtrl, Key::RightCtrl}, {B::A, B::X}, {}},
      {"Fire1", {Key::LeftCtrl, Key::RightCtrl}, {B::A, B::X}, {}},
      {"Cancel", {Key::Escape}, {B::B, B::Back}, {}},
  };
  return table;
}

// Pad buttons that stand in for the keys the character controller reads.
constexpr std::pair<GamepadButton, Key> kPadKeys[] = {
    {GamepadButton::A, Key::Space},
    {GamepadButton::Y, Key::Tab},
};

// Picks the value furthest from zero and keeps its sign: {0.4, -0.9, 0} gives -0.9. Sources
// therefore compete rather than add up, and a key plus a stick cannot exceed a full push.
float Strongest(std::initializer_list<float> values) {
  float best = 0;
  for (float v : values)
    if (std::abs(v) > std::abs(best)) best = v;
  return best;
}

// A control set from code: `pressLatch` keeps a press that is released before the next
// frame visible for that frame.
struct Latched {
  bool held = false;
  bool pressLatch = false;
  void Set(bool down) {
    held = down;
    pressLatch = pressLatch || down;
  }
  // Uses up the latch, so it must be called just once per frame. A press and release between two
  // frames returns true once and then false, which gives readers a normal down and up.
  bool Take() {
    const bool now = held || pressLatch;
    pressLatch = false;
    return now;
  }
};

// Turns a sampled level into one-frame edges. It relies on one Set per frame: a second Set(true)
// in the same frame would already wipe out down.
struct Edge {
  bool held = false, down = false, up = false;
  void Set(bool now) {
    down = now && !held;
    up = !now && held;
    held = now;
  }
};

enum class AxisKind { Move, Drag, Virtual };

struct AxisState {
  AxisKind kind = AxisKind::Virtual;
  int index = 0;  // into kMoveAxes, or 0/1 for x/y of the drag
  float smoothed = 0, keys = 0, stick = 0, drag = 0;
  // Empty means nobody is driving the axis from code, which is distinct from being driven at zero.
  std::optional<float> override;
};

struct ButtonState {
  const ButtonSources* sources = nullptr;  // null for buttons only on screen
  Latched onScreen;
  Edge state;
};

class TouchControlsState : public WorldSystem {
 public:
  TouchControlsState() : input(World::Current().GetSystem<Input>()) {
    for (int i = 0; i < int(std::size(kMoveAxes)); ++i)
      axes[kMoveAxes[i].name] = AxisState{AxisKind::Move, i};
    for (int i = 0; i < 2; ++i) axes[kDragAxes[i]] = AxisState{AxisKind::Drag, i};
    for (const ButtonSources& b : ButtonTable()) buttons[b.name].sources = &b;
  }

  // The order matters. New claims must be known before the drag is summed, and buttons and move
  // axes read the key states of this same frame. Ended claims go last, so a claimed pointer's
  // movement in its release frame is still left out.
  void EarlyFrame() override {
    ClaimNewPointers();
    UpdateKeys();
    UpdateButtons();
    UpdateMoveAxes();
    UpdateDrag();
    DropEndedClaims();
  }
  // Controls held when the scene changes may never send their release, so what they set is let go
  // here.
  void OnSceneLoaded(Scene&) override { ClearVirtual(); }

  AxisState* FindAxis(std::string_view name) {
    auto it = axes.find(name);
    if (it != axes.end()) return &it->second;
    Warn("axis", name);
    return nullptr;
  }
  ButtonState* FindButton(std::string_view name) {
    auto it = buttons.find(name);
    if (it != buttons.end()) return &it->second;
    Warn("button", name);
    return nullptr;
  }

  // Move axes take the strongest source, while drag axes add theirs. The raw option skips only the
  // smoothing of the keys, as the stick value is not smoothed at all.
  float Read(const AxisState& a, bool raw) const {
    const float override = a.override.value_or(0.0f);
    switch (a.kind) {
      case AxisKind::Move:
        return Strongest({raw ? a.keys : a.smoothed, a.stick, override});
      case AxisKind::Drag:
        return a.drag + override;
      default:
        return override;
    }
  }

  void ClearVirtual() {
    for (auto& k : virtualKeys) k = Latched{};
    for (auto& [name, a] : axes) a.override.reset();
    for (auto& [name, b] : buttons) b.onScreen = Latched{};
    claims.clear();
    pendingDrag = Vec2(0, 0);
  }

  Input& input;
  TouchControlsTuning tuning;
  TouchControls::ClaimTest claimTest;
  Latched virtualKeys[kKeyCount];
  Edge keys[kKeyCount];
  std::map<std::string, AxisState, std::less<>> axes;
  std::map<std::string, ButtonState, std::less<>> buttons;
  std::set<int> claims;
  Vec2 pendingDrag{0, 0};  // from on-screen look areas since the last UpdateDrag

 private:
  void Warn(const char* what, std::string_view name) {
    // The insertion succeeds only the first time, so a name polled every frame warns once. The
    // prefix lets an axis and a button of the same name each have their warning.
    if (warned.emplace(what + std::string(":") + std::string(name)).second)
      Log::Warning("TouchControls: no {} named \"{}\"; it reads as idle", what, name);
  }

  // Pointers are tested only in the frame they go down, so one that starts on the free screen
  // stays free even if it later slides over a control.
  void ClaimNewPointers() {
    if (!claimTest) return;
    if (input.GetMouseButtonDown(MouseButton::Left) &&
        claimTest(kMousePointerId, input.mousePosition()))
      claims.insert(kMousePointerId);
    for (const Touch& t : input.touches())
      if (t.phase == TouchPhase::Began && claimTest(t.id, t.position)) claims.insert(t.id);
  }

  void UpdateKeys() {
    bool fromPads[kKeyCount] = {};
    for (int i = 0; i < input.gamepadCount(); ++i)
      for (const auto& [button, key] : kPadKeys)
        if (input.GetGamepad(i)->GetButton(button)) fromPads[int(key)] = true;
    // Starts at 1 because index 0 is not a usable key; ValidKey refuses it too.
    for (int k = 1; k < kKeyCount; ++k) {
      // Taken before the combined test on purpose: inside it, a key held on the keyboard would
      // short-circuit past Take and leave the latch to fire in a later frame.
      const bool taken = virtualKeys[k].Take();
      keys[k].Set(input.GetKey(Key(k)) || taken || fromPads[k]);
    }
  }

  bool FromDevices(const ButtonSources& s) const {
    for (Key k : s.keys)
      if (keys[int(k)].held) return true;
    for (int i = 0; i < input.gamepadCount(); ++i) {
      const Gamepad& pad = *input.GetGamepad(i);
      for (GamepadButton b : s.padButtons)
        if (pad.GetButton(b)) return true;
      for (GamepadAxis t : s.triggers)
        if (pad.Axis(t) > tuning.triggerThreshold) return true;
    }
    return false;
  }

  void UpdateButtons() {
    for (auto& [name, b] : buttons) {
      const bool onScreen = b.onScreen.Take();
      b.state.Set(onScreen || (b.sources && FromDevices(*b.sources)));
    }
  }

  // Moves towards a held key at sensitivity and back to zero at gravity, both per second. With a
  // sensitivity of 3, a key held from rest reads 0.3 after 0.1 s. With snap on, reversing
  // direction restarts from zero instead of first undoing the old push.
  float Smooth(float value, float target, float dt) const {
    if (target == 0) return MoveTowards(value, 0, tuning.gravity * dt);
    if (tuning.snap && value * target < 0) value = 0;
    return MoveTowards(value, target, tuning.sensitivity * dt);
  }

  void UpdateMoveAxes() {
    // Unscaled time, so the axes keep responding while the game's time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    for (auto& [name, a] : axes) {
      if (a.kind != AxisKind::Move) continue;
      const MoveAxis& m = kMoveAxes[a.index];
      const auto anyHeld = [&](const Key(&list)[2]) {
        return keys[int(list[0])].held || keys[int(list[1])].held;
      };
      // Opposite keys held together cancel out to 0.
      a.keys = float(anyHeld(m.positive)) - float(anyHeld(m.negative));
      a.smoothed = Smooth(a.smoothed, a.keys, dt);
      a.stick = 0;
      for (int i = 0; i < input.gamepadCount(); ++i)
        a.stick = Strongest({a.stick, input.GetGamepad(i)->Axis(m.stick)});
    }
  }

  void UpdateDrag() {
    Vec2 drag{0, 0};
    // The press frame's movement happened before the press, so a drag counts from the frame
    // after it, up to and including the frame of the release.
    const bool mouseHeld =
        input.GetMouseButton(MouseButton::Left) || input.GetMouseButton(MouseButton::Right);
    if (mouseDragHeld && !claims.count(kMousePointerId))
      drag += Vec2(input.mouseDelta().x, -input.mouseDelta().y) * tuning.mouseDragScale;
    // Updated only after the test above, which needs the previous frame's value: false in the
    // frame of the press, still true in the frame of the release.
    mouseDragHeld = mouseHeld;
    for (const Touch& t : input.touches())
      if (t.phase != TouchPhase::Began && !claims.count(t.id))
        drag += Vec2(t.delta.x, -t.delta.y) * tuning.touchDragScale;
    Vec2 stick{0, 0};
    for (int i = 0; i < input.gamepadCount(); ++i) {
      const Vec2 s = input.GetGamepad(i)->RightStick();
      if (glm::length(s) > glm::length(stick)) stick = s;
    }
    // A stick gives a turning rate, so it is multiplied by the frame time, unlike mouse and touch
    // deltas, which are already distances. Held half way for 1/60 s, it adds stickLookSpeed / 120.
    drag += stick * tuning.stickLookSpeed * Time::unscaledDeltaTime();
    // Added whatever the claims say: a look area claims its pointer, so this is the one route its
    // movement takes into the axes.
    drag += pendingDrag;
    pendingDrag = Vec2(0, 0);
    for (auto& [name, a] : axes)
      if (a.kind == AxisKind::Drag) a.drag = drag[a.index];
  }

  // Runs after UpdateDrag has refreshed mouseDragHeld. The mouse claim lasts until both the left
  // and right buttons are up; a touch claim lasts until the touch ends or is gone, so a later
  // touch with the same id starts unclaimed.
  void DropEndedClaims() {
    std::erase_if(claims, [&](int id) {
      if (id == kMousePointerId) return !mouseDragHeld;
      const Touch* t = input.FindTouch(id);
      return !t || t->phase == TouchPhase::Ended;
    });
  }

  bool mouseDragHeld = false;
  std::set<std::string, std::less<>> warned;
};

TouchControlsState& State() {
  return World::Current().GetSystem<TouchControlsState>();
}
bool ValidKey(Key key) {
  return int(key) > 0 && int(key) < kKeyCount;
}
}  // namespace

float TouchControls::GetAxis(std::string_view name) {
  const AxisState* a = State().FindAxis(name);
  return a ? State().Read(*a, false) : 0.0f;
}

float TouchControls::GetAxisRaw(std::string_view name) {
  const AxisState* a = State().FindAxis(name);
  return a ? State().Read(*a, true) : 0.0f;
}

void TouchControls::SetAxis(std::string_view name, float value) {
  auto& axes = State().axes;
  auto it = axes.find(name);
  // An unknown name becomes a virtual axis, fed by code alone.
  if (it == axes.end()) it = axes.emplace(std::string(name), AxisState{}).first;
  // Checked before the clamp, which would let a NaN through. Drag axes are not clamped, since
  // their values are movement amounts rather than a -1..1 push.
  if (!std::isfinite(value)) value = 0;
  it->second.override = it->second.kind == AxisKind::Drag ? value : std::clamp(value, -1.0f, 1.0f);
}

void TouchControls::ClearAxis(std::string_view name) {
  auto& axes = State().axes;
  auto it = axes.find(name);
  if (it == axes.end()) return;
  // A virtual axis has no other source, so it is removed and reads as unknown from then on. A
  // device-backed axis must stay and only loses its override.
  if (it->second.kind == AxisKind::Virtual) {
    axes.erase(it);
  } else {
    it->second.override.reset();
  }
}

void TouchControls::AddDrag(Vec2 axisUnits) {
  if (std::isfinite(axisUnits.x) && std::isfinite(axisUnits.y)) State().pendingDrag += axisUnits;
}

bool TouchControls::GetButton(std::string_view name) {
  const ButtonState* b = State().FindButton(name);
  return b && b->state.held;
}

bool TouchControls::GetButtonDown(std::string_view name) {
  const ButtonState* b = State().FindButton(name);
  return b && b->state.down;
}

bool TouchControls::GetButtonUp(std::string_view name) {
  const ButtonState* b = State().FindButton(name);
  return b && b->state.up;
}

// The first call for a new name registers it with no device sources. Readers see the change, with
// its down or up edge, after the next EarlyFrame.
void TouchControls::SetButton(std::string_view name, bool pressed) {
  auto& buttons = State().buttons;
  auto it = buttons.find(name);
  if (it == buttons.end()) it = buttons.emplace(std::string(name), ButtonState{}).first;
  it->second.onScreen.Set(pressed);
}

bool TouchControls::GetKey(Key key) {
  return ValidKey(key) && State().keys[int(key)].held;
}
bool TouchControls::GetKeyDown(Key key) {
  return ValidKey(key) && State().keys[int(key)].down;
}
bool TouchControls::GetKeyUp(Key key) {
  return ValidKey(key) && State().keys[int(key)].up;
}

void TouchControls::SetKey(Key key, bool down) {
  if (ValidKey(key)) State().virtualKeys[int(key)].Set(down);
}

// For a touch, a claim made later in the press frame is still in time, because UpdateDrag ignores
// movement in the frame a touch begins.
void TouchControls::ClaimPointer(int pointerId) {
  State().claims.insert(pointerId);
}
bool TouchControls::IsPointerClaimed(int pointerId) {
  return State().claims.count(pointerId) > 0;
}
void TouchControls::SetClaimTest(ClaimTest test) {
  State().claimTest = std::move(test);
}
void TouchControls::ClearVirtualControls() {
  State().ClearVirtual();
}
TouchControlsTuning& TouchControls::Tuning() {
  return State().tuning;
}

}  // namespace hs
