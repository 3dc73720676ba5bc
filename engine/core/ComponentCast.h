#pragma once
// Casting a component to one of its classes without a dynamic_cast each time.
//
// Every component added with AddComponent carries a small number for its own (most derived)
// class. Within one most-derived class, the place of any base inside the object is always the
// same, so the first cast from that class to a target class is a dynamic_cast whose answer
// (the offset, or "not one") is kept in a table per target class; later casts read the table.
// GetComponent and friends go through here, which keeps per-frame lookups away from the
// runtime's type-name comparisons. Main thread only, like the objects themselves.
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace hs {

namespace component_cast_internal {
uint32_t NextTypeKey();
// The offsets of T inside each component class, by type key.
constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
constexpr int32_t kNotOne = kUnknown + 1;
}  // namespace component_cast_internal

// A number for class T, handed out on first use; 0 is never one.
template <class T>
uint32_t ComponentTypeKey() {
  static const uint32_t key = component_cast_internal::NextTypeKey();
  return key;
}

// `c` as a T, or null when it is not one (or is null).
template <class T>
T* ComponentCast(Component* c) {
  using namespace component_cast_internal;
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    const uint32_t key = c->typeKey_;
    // Made some other way than AddComponent: no class number to remember the answer by.
    if (key == 0) return dynamic_cast<T*>(c);
    static std::vector<int32_t> offsets;
    if (key >= offsets.size()) offsets.resize(key + 1, kUnknown);
    int32_t& offset = offsets[key];
    char* const base = reinterpret_cast<char*>(c);
    if (offset == kUnknown) {
      T* t = dynamic_cast<T*>(c);
      offset = t ? int32_t(reinterpret_cast<char*>(t) - base) : kNotOne;
      return t;
    }
    return offset == kNotOne ? nullptr : reinterpret_cast<T*>(base + offset);
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace hs
