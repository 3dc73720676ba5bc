/*
 * Holds the prize table and pays a day's coins or cash a second time through DatabaseManager.
 */
#include "game/services/DailyPrizes.h"

#include "game/core/DatabaseManager.h"

namespace hs::DailyPrizes {

DailyPrize Of(int day) {
  switch (day) {
    case 1: return {5000, 0, -1};
    case 2: return {0, 0, 4};
    case 3: return {0, 10000, -1};
    case 4: return {20000, 0, -1};
    case 5: return {30000, 0, -1};
    case 6: return {0, 40000, -1};
    case 7: return {0, 0, 8};
    default: return {};
  }
}

std::optional<std::string> PayDouble(int day) {
  const DailyPrize prize = Of(day);
  DatabaseManager* db = DatabaseManager::instance.Get();
  if (!db || (!prize.coins && !prize.cash)) return std::nullopt;
  // Adds the single amount, because the claim has paid the first half: day 1 adds 5000 and the
  // text names the total, 10000.
  if (prize.coins) {
    db->AddCoins(prize.coins);
    return "You Got " + std::to_string(2 * prize.coins) + " Coins";
  }
  db->AddCash(prize.cash);
  return "You Got " + std::to_string(2 * prize.cash) + " Cash";
}

}  // namespace hs::DailyPrizes
