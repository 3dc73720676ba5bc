#pragma once
// A JSON snapshot of what the player would see and what the game has stored, for QA scripts:
//   {"frame": 120, "scene": "home",
//    "panels": ["MainCanvas", "SettingsPanel"],    active canvases and their direct children
//    "texts": [{"object": "CashLabel", "text": "250"}],   every active Text
//    "buttons": [{"object": "BuyButton", "text": "BUY 2000", "interactable": true}],
//                                                   every active button and toggle
//    "toast": "Not Enough Cash",                    "" when none shows
//    "settings": {"Cash": 250, "PlayerName": "Ana"},  every key of SettingsStore::Global()
//    "voices": 1,                                   sounds playing now
//    "timeScale": 1,                                the game's time scale
//    "lastLink": "market://details?id=..."}         the last link opened, "" before one
#include <nlohmann/json.hpp>

namespace hs::app {
nlohmann::json DumpScene();
}  // namespace hs::app
