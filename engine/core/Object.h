#pragma once
// Objects and the weak handles that name them.
//
// Every GameObject and Component is an Object with a slot in one registry. A slot carries a
// generation that grows each time its object is destroyed, so a Ref that remembers
// (index, generation) detects a stale target by comparison, never by touching freed memory.
// Index 0 is never handed out, so a default Ref is empty.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace hs {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // The live object in `id`'s slot, or null when it has been destroyed. Main thread only.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};

// A weak, generation-checked handle. Reads as empty once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, `ref = this` reads naturally
    if (object) id_ = static_cast<const Object*>(object)->Id(), ptr_ = object;
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return Object::Resolve(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
  T* ptr_ = nullptr;
};

}  // namespace hs
