/*
 * Keeps one owned copy of each interned tag name, keyed by the tag's number, and returns tags
 * whose name views point at that copy.
 */
#include "engine/core/Tag.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace hs {

Tag Tag::Interned() const {
  static std::mutex mutex;
  static std::unordered_map<uint64_t, std::unique_ptr<const std::string>> names;
  std::lock_guard lock(mutex);
  auto [it, added] = names.try_emplace(id_);
  // try_emplace leaves a null pointer under a new number, so it is filled here, still under the
  // lock.
  if (added) {
    it->second = std::make_unique<const std::string>(name_);
  } else if (*it->second != name_) {
    Log::Error("Tag '{}' has the same number as '{}'; it is read as '{}'", name_, *it->second,
               *it->second);
  }
  Tag kept = *this;
  kept.name_ = *it->second;
  return kept;
}

}  // namespace hs
