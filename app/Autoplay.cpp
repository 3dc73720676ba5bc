/*
 * Formats a finished bot run as text: the level choice becomes a compact name, and that name joins
 * the result's fields in one JSON object.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace hs::app {

std::string LevelName(const content::LevelChoice& level) {
  const char* side = level.side == CharacterType::Bull ? "bull" : "player";
  const char* arena = level.arena == Environment::Street   ? "street"
                      : level.arena == Environment::Seesaw ? "seesaw"
                                                           : "stadium";
  return std::string(side) + "-" + arena + ":" + std::to_string(level.level);
}

std::string AutoplayJson(const AutoplayResult& result, const content::LevelChoice& level) {
  // ordered_json keeps the keys in the order they are added; plain json would sort them.
  nlohmann::ordered_json line;
  line["level"] = LevelName(level);
  line["outcome"] = ToString(result.outcome);
  // Tenths of a second are as fine as a frame-stepped run means anything.
  line["secondsUsed"] = std::round(result.secondsUsed * 10.0) / 10.0;
  line["knockDowns"] = result.knockDowns;
  line["charges"] = result.charges;
  line["failReason"] = result.failReason;
  // Broken UTF-8 is replaced, where the default handler would throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hs::app
