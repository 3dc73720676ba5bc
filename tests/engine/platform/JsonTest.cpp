/*
 * Checks how ParseJson and JsonValue treat good and bad input: text that does not parse gives an
 * empty result plus a warning naming the source, and a field of the wrong type gives the caller's
 * fallback plus a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace hs {
namespace {

TEST(JsonTest, ValidTextParses) {
  const auto doc = ParseJson(R"({"name":"stadium","humans":5,"time":42.5})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(JsonValue<std::string>(*doc, "name", ""), "stadium");
  EXPECT_EQ(JsonValue(*doc, "humans", 0), 5);
  EXPECT_FLOAT_EQ(JsonValue(*doc, "time", 0.0f), 42.5f);
}

TEST(JsonTest, MalformedTextIsAWarningNamingItsSource) {
  Log::SetConsoleLevel(LogLevel::Error);
  const char* broken[] = {"",        "{", R"({"a":})", "[1,2,,3]", "nul", R"({"a":1} trailing)",
                          "\xff\xfe"};
  for (const char* text : broken) {
    // A new capture for each text, so that an earlier warning cannot satisfy this check.
    LogCapture log;
    EXPECT_FALSE(ParseJson(text, "levels/stadium_bull.json")) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "levels/stadium_bull.json")) << text;
  }
  Log::SetConsoleLevel(LogLevel::Info);
}

TEST(JsonTest, AWronglyTypedFieldFallsBackWithAWarning) {
  const auto doc = ParseJson(R"({"humans":"five","list":[1]})");
  ASSERT_TRUE(doc);
  LogCapture log;
  EXPECT_EQ(JsonValue(*doc, "absent", 3), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a missing field is not an error";
  EXPECT_EQ(JsonValue(*doc, "humans", 3), 3);
  EXPECT_EQ(JsonValue<std::string>(*doc, "list", "none"), "none");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  // An array has no named fields, so the fallback 9 comes back; whether this warns is left open,
  // as the count was checked before.
  EXPECT_EQ(JsonValue(Json::array({1, 2}), "humans", 9), 9);
}

}  // namespace
}  // namespace hs
