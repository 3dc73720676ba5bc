#pragma once
// Timed routines: C++20 coroutines run by the World on behalf of a component.
//
//   Routine Blink(GameObject& go) {
//     while (true) { go.SetActive(!go.activeSelf()); co_await StaticWaits::oneSecond; }
//   }
//   handle = StartRoutine(Blink(light));
//
// Where in the frame each wait resumes (see World.h for the whole frame):
//   WaitPhysicsStep  right after the next physics step (after its collision events)
//   WaitFrame        in the routine pass after Update of the next frame
//   WaitSeconds      in the routine pass of the first frame whose scaled time reaches the end;
//                    never while the time scale is 0
//   WaitRealSeconds  likewise on unscaled time
//   WaitEndOfFrame   after rendering of the current frame
//   co_await Child() the child starts at once on the same component; the parent resumes in the
//                    same pass that the child finishes in, and receives its last co_yield value
//   co_await handle  waits for an already started routine in the same way
// A routine runs synchronously inside StartRoutine up to its first wait. The wait descriptors
// are plain values meant to be shared (StaticWaits::oneSecond): awaiting allocates nothing.
#include <any>
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace hs {

class Component;
class World;

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitFrame {};
struct WaitPhysicsStep {};
struct WaitEndOfFrame {};

// A started routine, named by slot and generation like a Ref: a stale handle is harmless.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : uint8_t { Ready, Frame, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Join };

// Scheduler bookkeeping kept inside each coroutine frame.
struct RoutineState {
  WaitKind wait = WaitKind::Ready;
  bool running = false;
  bool stopRequested = false;
  bool finishing = false;
  double resumeAt = 0;           // Seconds / RealSeconds
  uint64_t waitTicket = 0;       // Frame: frame number; PhysicsStep: step number
  RoutineHandle joinTarget;      // Join
  RoutineHandle self;
  RoutineHandle ownedChild;      // a child started by co_await Child(): stopped with us
  std::any lastValue;            // last co_yield value
  std::any joinedValue;          // what the joined routine produced last
  RoutineState* awaitingParent = nullptr;  // set by co_await Child()
  Component* owner = nullptr;
  World* world = nullptr;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

namespace detail {
void Suspend(RoutineState& s, const WaitSeconds& w);
void Suspend(RoutineState& s, const WaitRealSeconds& w);
void Suspend(RoutineState& s, const WaitFrame&);
void Suspend(RoutineState& s, const WaitPhysicsStep&);
void Suspend(RoutineState& s, const WaitEndOfFrame&);
// Starts `child` on the owner of `s`; returns false when it finished at once.
bool SuspendOnChild(RoutineState& s, Routine::Handle child);
bool SuspendOnJoin(RoutineState& s, RoutineHandle target);

template <class W>
struct WaitAwaiter {
  const W& wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

struct ChildAwaiter {
  Routine child;
  RoutineState* state = nullptr;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  std::any await_resume() { return std::move(state->joinedValue); }
};

struct JoinAwaiter {
  RoutineHandle target;
  RoutineState* state = nullptr;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  std::any await_resume() { return std::move(state->joinedValue); }
};
}  // namespace detail

template <class T>
concept WaitDescriptor =
    std::is_same_v<T, WaitSeconds> || std::is_same_v<T, WaitRealSeconds> ||
    std::is_same_v<T, WaitFrame> || std::is_same_v<T, WaitPhysicsStep> ||
    std::is_same_v<T, WaitEndOfFrame>;

struct Routine::promise_type {
  RoutineState state;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  template <class W>
    requires WaitDescriptor<std::remove_cvref_t<W>>
  detail::WaitAwaiter<std::remove_cvref_t<W>> await_transform(const W& w) {
    return {w};
  }
  detail::ChildAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
  detail::JoinAwaiter await_transform(RoutineHandle target) { return {target}; }

  // co_yield hands a value to whoever awaits this routine; it does not suspend.
  template <class T>
    requires(!WaitDescriptor<std::remove_cvref_t<T>>)
  std::suspend_never yield_value(T&& value) {
    state.lastValue = std::forward<T>(value);
    return {};
  }
};

template <class W>
void detail::WaitAwaiter<W>::await_suspend(
    std::coroutine_handle<Routine::promise_type> h) const noexcept {
  Suspend(h.promise().state, wait);
}

// Shared wait descriptors for the engine's own use; the game keeps its own in StaticObjects.
namespace StaticWaits {
inline constexpr WaitFrame frame{};
inline constexpr WaitPhysicsStep physicsStep{};
inline constexpr WaitEndOfFrame endOfFrame{};
}  // namespace StaticWaits

}  // namespace hs
