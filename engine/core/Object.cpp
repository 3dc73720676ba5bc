/*
 * Keeps one process-wide slot table that the constructor enters an object into, the destructor
 * takes it out of, and Resolve reads to turn an id back into a pointer.
 */
#include "engine/core/Object.h"

namespace hs {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null slot
  std::vector<uint32_t> free;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // outlives static Refs during exit
  return *registry;
}
}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Growing the number here makes older ids stale: {5, 1} stops matching once slot 5 reaches 2,
  // even after a new object reuses it.
  ++slot.generation;
  r.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  const Registry& r = TheRegistry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace hs
