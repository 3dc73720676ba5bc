#pragma once
// What each day of the daily reward pays, and its double after a watched video.
//
//   day 1   5,000 coins   double 5,000 coins   "You Got 10000 Coins"
//   day 2   bull 4 owned
//   day 3  10,000 cash    double 10,000 cash   "You Got 20000 Cash"
//   day 4  20,000 coins   double 20,000 coins  "You Got 40000 Coins"
//   day 5  30,000 coins   double 30,000 coins  "You Got 60000 Coins"
//   day 6  40,000 cash    double 40,000 cash   "You Got 80000 Cash"
//   day 7   bull 8 owned
// Any other day pays nothing.
#include <optional>
#include <string>

namespace hs {

struct DailyPrize {
  int coins = 0;
  int cash = 0;
  int bull = -1;  // the bull that becomes owned, or -1
};

namespace DailyPrizes {
DailyPrize Of(int day);
// Pays the double of a day; its text, or empty for a day with no double (nothing paid).
std::optional<std::string> PayDouble(int day);
}  // namespace DailyPrizes

}  // namespace hs
