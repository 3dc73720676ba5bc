#pragma once
// How numbers read on screen.
//
//   MoneyText(5)     "005"     at least three digits, thousands grouped: 40000 -> "40,000"
//   TimerText(65)    "1 : 05"  minutes, colonText, two-digit seconds
//   CounterText(12)  "12"      plain decimal (kill counter, running end-screen counters)
//
// Negative values keep the sign in front ("-005", "0 : -05"), as a balance that went below zero
// or a timer that ran past zero would show.
#include <string>
#include <string_view>

namespace hs {

// Money with the device's thousands separator (see LocaleGroupSeparator).
std::string MoneyText(int amount);
// Money with an explicit separator.
std::string MoneyText(int amount, std::string_view groupSeparator);

// Minutes, " : ", seconds. With `padSeconds` false the seconds are plain decimal, as the very
// first display of a level timer shows them ("1 : 5").
std::string TimerText(int totalSeconds, bool padSeconds = true);

std::string CounterText(int value);

// The thousands separator of the locale named by the environment (LC_ALL, then LC_NUMERIC,
// then LANG). A "C"/"POSIX" locale, an unset or unknown one, or one without a separator gives
// the English ",". Read once and kept: the device locale does not change under a running game.
const std::string& LocaleGroupSeparator();
// The same, read from the environment now rather than once.
std::string GroupSeparatorFromEnvironment();
// The separator of one named locale, by the same rules.
std::string GroupSeparatorOfLocale(std::string_view localeName);

}  // namespace hs
