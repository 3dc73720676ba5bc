#include <gtest/gtest.h>

#include <limits>

#include "game/core/NumberText.h"

namespace hs {
namespace {

struct MoneyCase {
  int amount;
  const char* separator;
  const char* text;
};

TEST(MoneyText, AtLeastThreeDigitsGroupedByThousands) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const MoneyCase cases[] = {
      {0, ",", "000"},
      {5, ",", "005"},
      {50, ",", "050"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {40000, ",", "40,000"},
      {123456, ",", "123,456"},
      {1234567, ",", "1,234,567"},
      {kMax, ",", "2,147,483,647"},
      {-5, ",", "-005"},
      {-1000, ",", "-1,000"},
      {kMin, ",", "-2,147,483,648"},
      {40000, ".", "40.000"},
      {1234567, "\u202f", "1\u202f234\u202f567"},
  };
  for (const MoneyCase& c : cases) {
    EXPECT_EQ(MoneyText(c.amount, c.separator), c.text)
        << c.amount << " with '" << c.separator << "'";
  }
}

TEST(MoneyText, PlainAndUnknownLocalesGroupTheEnglishWay) {
  for (const char* name : {"", "C", "POSIX", "C.UTF-8", "C.utf8", "xx_NOWHERE.UTF-8"}) {
    EXPECT_EQ(GroupSeparatorOfLocale(name), ",") << "locale '" << name << "'";
  }
}

struct TimerCase {
  int seconds;
  bool pad;
  const char* text;
};

TEST(TimerText, MinutesColonTwoDigitSeconds) {
  const TimerCase cases[] = {
      {65, true, "1 : 05"}, {9, true, "0 : 09"},    {0, true, "0 : 00"},
      {60, true, "1 : 00"}, {600, true, "10 : 00"}, {3599, true, "59 : 59"},
      {65, false, "1 : 5"}, {70, false, "1 : 10"},  {-5, true, "0 : -05"},
  };
  for (const TimerCase& c : cases) {
    EXPECT_EQ(TimerText(c.seconds, c.pad), c.text) << c.seconds << (c.pad ? " padded" : "");
  }
}

TEST(CounterText, PlainDecimalWithoutGrouping) {
  EXPECT_EQ(CounterText(0), "0");
  EXPECT_EQ(CounterText(7), "7");
  EXPECT_EQ(CounterText(40000), "40000");
  EXPECT_EQ(CounterText(-3), "-3");
}

}  // namespace
}  // namespace hs
