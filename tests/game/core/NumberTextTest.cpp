/*
 * Pins the exact text made from amounts, timers and counters, and how the thousands separator is
 * chosen. Tables of cases feed the text functions directly, with the separator passed in as a
 * string. The locale tests need real locales: their fixture compiles them once for the suite,
 * points LOCPATH at them for each test and puts the environment back afterwards. Where they cannot
 * be compiled, those tests are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/core/NumberText.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

struct MoneyCase {
  int amount;
  const char* separator;
  const char* text;
};

// Padding applies to the digits and not to the sign, so -5 gives "-005". kMin is included because
// its magnitude, 2147483648, does not fit an int and negating it as one would overflow. The
// separator is a string since U+202F takes three bytes in UTF-8.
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

// The C and POSIX locales define no thousands separator, and the last name belongs to no locale;
// in both situations the comma is the fallback.
TEST(MoneyText, PlainAndUnknownLocalesGroupTheEnglishWay) {
  for (const char* name : {"", "C", "POSIX", "C.UTF-8", "C.utf8", "xx_NOWHERE.UTF-8"}) {
    EXPECT_EQ(GroupSeparatorOfLocale(name), ",") << "locale '" << name << "'";
  }
}

// Real locales compiled from the system's locale sources into a private folder, so the test
// does not depend on which locales the machine has generated.
class DeviceLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder.emplace();
    std::string command;
    for (const char* name : kLocales) {
      // The slash in the output path makes localedef write a folder instead of adding to the
      // system's archive. The trailing & runs the three compilations side by side.
      command += std::string("localedef -i ") + name + " -f UTF-8 '" + folder->str() + "/" + name +
                 ".utf8' >/dev/null 2>&1 & ";
    }
    // A bare wait returns 0 whatever its jobs returned, so the loop below looks for each output
    // folder as the real sign of success.
    command += "wait";
    compiled = std::system(command.c_str()) == 0;
    for (const char* name : kLocales) {
      compiled =
          compiled && std::filesystem::is_directory(folder->path() / (name + std::string(".utf8")));
    }
  }
  static void TearDownTestSuite() { folder.reset(); }

  void SetUp() override {
    // The skip returns before anything is saved. TearDown still runs, finds `saved` empty and
    // leaves the environment alone.
    if (!compiled) GTEST_SKIP() << "localedef or the locale sources (package locales) missing";
    for (const char* v : kVariables) {
      const char* value = std::getenv(v);
      // Copied, because a later setenv or unsetenv may invalidate the pointer from getenv. nullopt
      // marks a variable that was not set, as opposed to one set to an empty value.
      saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(v);
    }
    // Has to follow the loop, which clears LOCPATH along with the others.
    setenv("LOCPATH", folder->str().c_str(), 1);
  }
  void TearDown() override {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i]) {
        setenv(kVariables[i], saved[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  static constexpr const char* kLocales[] = {"de_DE", "fr_FR", "en_US"};
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
  static inline std::optional<test::TempDir> folder;
  static inline bool compiled = true;
  std::vector<std::optional<std::string>> saved;
};

TEST_F(DeviceLocale, TheSeparatorComesFromTheLocale) {
  EXPECT_EQ(MoneyText(40000, GroupSeparatorOfLocale("de_DE.UTF-8")), "40.000");
  EXPECT_EQ(MoneyText(40000, GroupSeparatorOfLocale("fr_FR.UTF-8")), "40\u202f000");
  EXPECT_EQ(MoneyText(40000, GroupSeparatorOfLocale("en_US.UTF-8")), "40,000");
}

// The order is that of POSIX, where an empty variable counts as unset. In the last row the empty
// LC_ALL is passed over and LANG gives the full stop, while "C" in the row before is a real choice
// and gives the comma.
TEST_F(DeviceLocale, LcAllThenLcNumericThenLangDecide) {
  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* separator;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ","},
      {nullptr, nullptr, "de_DE.UTF-8", "."},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "\u202f"},
      {"en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", ","},
      {"C", nullptr, "de_DE.UTF-8", ","},
      {"", nullptr, "de_DE.UTF-8", "."},
  };
  for (const Case& c : cases) {
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.lcAll}, {"LC_NUMERIC", c.lcNumeric}, {"LANG", c.lang}};
    // Each variable is either set or cleared, so no value is left over from the case before.
    for (const auto& [name, value] : vars) {
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    EXPECT_EQ(GroupSeparatorFromEnvironment(), c.separator)
        << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcNumeric ? c.lcNumeric : "-") << " / "
        << (c.lang ? c.lang : "-");
  }
}

struct TimerCase {
  int seconds;
  bool pad;
  const char* text;
};

// The flag pads the seconds only: 65 gives "1 : 05" or "1 : 5". For -5, C++ division truncates
// towards zero, so the minutes are 0 and the remainder keeps the sign.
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
