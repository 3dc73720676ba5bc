/*
 * Turns integers into on-screen text with small private helpers that build digit strings, while
 * the public functions add sign, grouping and separators. Money takes its separator from the
 * locale named by the environment, looked up once and then kept in a function-local static. Every
 * lookup that finds no usable separator ends in the English comma.
 */
#include "game/core/NumberText.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>

#include "game/core/StaticObjects.h"

namespace hs {
namespace {

constexpr const char kEnglishSeparator[] = ",";

// Digits of |value| with at least `minDigits` digits, grouped by thousands.
std::string GroupedDigits(uint64_t value, int minDigits, std::string_view separator) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) {
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  }
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // Counts from the right, so "40000" gets its separator before index 2, where three digits
    // remain. The test on i keeps "400" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

uint64_t Magnitude(int value) {
  // Widened before negation, because the lowest int has no positive counterpart in int.
  const int64_t wide = value;
  return static_cast<uint64_t>(wide < 0 ? -wide : wide);
}

// A number padded to two digits, sign first ("D2").
std::string TwoDigits(int value) {
  std::string digits = std::to_string(Magnitude(value));
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return value < 0 ? "-" + digits : digits;
}

bool IsPlainLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

std::string EnvironmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, and the next one is tried.
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

std::string MoneyText(int amount, std::string_view groupSeparator) {
  std::string text = GroupedDigits(Magnitude(amount), 3, groupSeparator);
  return amount < 0 ? "-" + text : text;
}

std::string MoneyText(int amount) {
  return MoneyText(amount, LocaleGroupSeparator());
}

std::string TimerText(int totalSeconds, bool padSeconds) {
  // Division truncates toward zero, so both parts carry the sign: -65 gives "-1 : -05".
  const int minutes = totalSeconds / 60;
  const int seconds = totalSeconds % 60;
  return std::to_string(minutes) + StaticObjects::colonText +
         (padSeconds ? TwoDigits(seconds) : std::to_string(seconds));
}

std::string CounterText(int value) {
  return std::to_string(value);
}

std::string GroupSeparatorOfLocale(std::string_view localeName) {
  if (IsPlainLocale(localeName)) return kEnglishSeparator;
  const std::string name(localeName);
  locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!locale) return kEnglishSeparator;
  const char* separator = nl_langinfo_l(THOUSEP, locale);
  // The text belongs to the locale object, so it is copied before freelocale.
  std::string result = separator && *separator ? separator : kEnglishSeparator;
  freelocale(locale);
  return result;
}

std::string GroupSeparatorFromEnvironment() {
  return GroupSeparatorOfLocale(EnvironmentLocaleName());
}

const std::string& LocaleGroupSeparator() {
  static const std::string separator = GroupSeparatorFromEnvironment();
  return separator;
}

}  // namespace hs
