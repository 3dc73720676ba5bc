#pragma once
// JSON from outside the game (configuration, server answers) read without letting an
// exception escape: malformed text or a wrongly typed field is a warning and a default.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace hs {

using Json = nlohmann::json;

// The parsed document, or nullopt with a warning that names `source` and the position.
std::optional<Json> ParseJson(std::string_view text, std::string_view source = "JSON text");

// object[key] as T; `fallback` when the object lacks the key (silently) or holds another
// type there (with a warning).
template <class T>
T JsonValue(const Json& object, std::string_view key, T fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  try {
    return it->template get<T>();
  } catch (const Json::exception& e) {
    Log::Warning("JSON field \"{}\" has the wrong type ({}); using the default", key, e.what());
    return fallback;
  }
}

}  // namespace hs
