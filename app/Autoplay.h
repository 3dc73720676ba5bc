#pragma once
// What an autoplay run prints when its level is decided: one JSON line on standard output,
//   {"level":"bull-street:3","outcome":"won","secondsUsed":9.4,"knockDowns":4,"charges":1,
//    "failReason":""}
#include <string>

#include "content/scenes/Scenes.h"
#include "game/autoplay/AutoplayBot.h"

namespace hs::app {

// The level as --level names it, e.g. "bull-stadium:0".
std::string LevelName(const content::LevelChoice& level);
std::string AutoplayJson(const AutoplayResult& result, const content::LevelChoice& level);

}  // namespace hs::app
