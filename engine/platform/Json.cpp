/*
 * Runs the throwing nlohmann parser and turns its exceptions into a warning and nullopt;
 * parse_error derives from Json::exception, so it is caught first.
 */
#include "engine/platform/Json.h"

namespace hs {

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    Log::Warning("{} is not valid JSON: {}", source, e.what());
  } catch (const Json::exception& e) {
    Log::Warning("{} could not be read as JSON: {}", source, e.what());
  }
  return std::nullopt;
}

}  // namespace hs
