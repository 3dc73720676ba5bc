/*
 * Tests the key-value settings store, both in memory and backed by a SQLite file. Most tests write
 * through one store, close it and open a second on the same folder, so what they read has really
 * been through the file. Others open the database directly, to see rows as the store wrote them or
 * to plant rows it must cope with. The order matters there: rows are read when a store opens, so
 * they have to be planted before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {
using test::RawDb;
using test::TempDir;

const float kInf = std::numeric_limits<float>::infinity();

const std::vector<std::pair<std::string, int>> kInts = {
    {"zero", 0}, {"one", 1}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
// Values that a detour through text or a careless comparison would lose: the sign of zero, the
// smallest denormal, the infinities and NaN.
const std::vector<std::pair<std::string, float>> kFloats = {
    {"f.zero", 0.0f},      {"f.negzero", -0.0f},   {"f.half", 0.5f},
    {"f.third", 1.0f / 3}, {"f.denormal", 1e-45f}, {"f.max", std::numeric_limits<float>::max()},
    {"f.inf", kInf},       {"f.neginf", -kInf},    {"f.nan", std::nanf("")}};
// The lengths matter for s.nul: its 12 bytes include the zero, and without the count the literal
// would end at "before".
const std::vector<std::pair<std::string, std::string>> kStrings = {
    {"s.empty", ""},
    {"s.word", "Ferdinand"},
    {"s.utf8", "Toro \xF0\x9F\x90\x82 \xC3\xB1"},
    {"s.nul", std::string("before\0after", 12)},
    {"s.quotes", "it's \"quoted\""},
    {"s.long", std::string(100000, 'x')}};

// NaN is unequal even to itself, so two NaNs count as the same here whatever their bits.
// Everything else is compared bit by bit.
bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from +0
}

void WriteAll(SettingsStore& store) {
  for (const auto& [k, v] : kInts) store.SetInt(k, v);
  for (const auto& [k, v] : kFloats) store.SetFloat(k, v);
  for (const auto& [k, v] : kStrings) store.SetString(k, v);
}

// The defaults asked for, 42 and "default", are not among the stored values, so a lost key can't
// pass by luck. The final count, 20 keys, shows that nothing extra was stored.
void ExpectAll(const SettingsStore& store) {
  for (const auto& [k, v] : kInts) EXPECT_EQ(store.GetInt(k, 42), v) << k;
  for (const auto& [k, v] : kFloats) {
    EXPECT_TRUE(SameFloat(store.GetFloat(k, 42), v)) << k << " read " << store.GetFloat(k, 42);
  }
  for (const auto& [k, v] : kStrings) EXPECT_EQ(store.GetString(k, "default"), v) << k;
  EXPECT_EQ(store.Keys().size(), kInts.size() + kFloats.size() + kStrings.size());
}

TEST(SettingsStore, EveryTypeSurvivesCloseAndReopen) {
  TempDir dir;
  {
    // The inner scope closes the store before it is opened again, so the second one can't lean on
    // the first one's memory.
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->persistent());
    WriteAll(*store);
    ExpectAll(*store);
  }
  auto reopened = SettingsStore::Open(dir.path());
  EXPECT_TRUE(reopened->persistent());
  ExpectAll(*reopened);
}

TEST(SettingsStore, InMemoryStoreKeepsValuesAndTouchesNoDisk) {
  auto store = SettingsStore::InMemory();
  EXPECT_FALSE(store->persistent());
  WriteAll(*store);
  ExpectAll(*store);
}

TEST(SettingsStore, MissingKeysReadTheirDefaultsQuietly) {
  TempDir dir;
  // Starts before Open, so creating a new store must be quiet as well as reading from it.
  LogCapture log;
  auto store = SettingsStore::Open(dir.path());
  EXPECT_EQ(store->GetInt("absent", 7), 7);
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetString("absent", "none"), "none");
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_FALSE(store->Has("absent"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsStore, HasDeleteAndDeleteAllReachTheFile) {
  TempDir dir;
  {
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("a", 1);
    store->SetFloat("b", 2);
    store->SetString("c", "3");
    EXPECT_TRUE(store->Has("a") && store->Has("b") && store->Has("c"));
    store->Delete("b");
    // Deleting a key that was never set is allowed and changes nothing.
    store->Delete("never-set");
    EXPECT_FALSE(store->Has("b"));
    EXPECT_EQ(store->GetFloat("b", -1), -1);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
  }
  {
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->Has("a"));
  }
  // Opened a third time to show that DeleteAll emptied the file and not only the store's memory.
  EXPECT_TRUE(SettingsStore::Open(dir.path())->Keys().empty());
}

TEST(SettingsStore, WritingAnotherTypeReplacesTheValue) {
  TempDir dir;
  {
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("coins", 10);
    store->SetString("coins", "ten");
  }
  auto store = SettingsStore::Open(dir.path());
  EXPECT_EQ(store->GetString("coins"), "ten");
  // The key is unique across types: the string takes the place of the integer instead of adding a
  // second row.
  EXPECT_EQ(store->Keys().size(), 1u);
}

// Each stored type read through both getters of the other types.
TEST(SettingsStore, AValueOfAnotherTypeReadsAsTheDefaultWithOneWarning) {
  auto store = SettingsStore::InMemory();
  store->SetInt("i", 5);
  store->SetFloat("f", 1.5f);
  store->SetString("s", "text");
  // One read through the wrong getter. It returns true if the getter gave back the default it was
  // passed.
  struct WrongRead {
    const char* asked;
    std::function<bool()> readsDefault;
  };
  struct Case {
    const char* key;
    const char* stored;
    WrongRead reads[2];
  };
  const Case cases[] = {
      {"i",
       "int",
       {{"float", [&] { return store->GetFloat("i", -2) == -2; }},
        {"string", [&] { return store->GetString("i", "d") == "d"; }}}},
      {"f",
       "float",
       {{"int", [&] { return store->GetInt("f", -2) == -2; }},
        {"string", [&] { return store->GetString("f", "d") == "d"; }}}},
      {"s",
       "string",
       {{"int", [&] { return store->GetInt("s", -2) == -2; }},
        {"float", [&] { return store->GetFloat("s", -2) == -2; }}}},
  };
  for (const Case& c : cases) {
    // A new capture for each key, so the count below covers that key alone.
    LogCapture log;
    // A per-frame read of a mistyped key must not flood the log: one warning per key.
    for (int frame = 0; frame < 3; ++frame) {
      for (const WrongRead& r : c.reads) {
        EXPECT_TRUE(r.readsDefault()) << c.key << " read as " << r.asked;
      }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.key;
    // Only the first wrong read warns, so the message names the type asked for first. For i that
    // is "'i' is stored as int, not float", and the string read after it stays silent.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, fmt::format("'{}' is stored as {}, not {}", c.key,
                                                            c.stored, c.reads[0].asked)))
        << c.key;
    EXPECT_TRUE(store->Has(c.key));
  }
  // The stored values themselves are untouched by the wrong reads.
  EXPECT_EQ(store->GetInt("i"), 5);
  EXPECT_EQ(store->GetFloat("f"), 1.5f);
  EXPECT_EQ(store->GetString("s"), "text");

  LogCapture log;
  // Writing the key again clears its record of having warned. It ends up as an integer once more,
  // so the float read is wrong again and must give a new warning.
  store->SetString("i", "now a string");
  store->SetInt("i", 6);
  EXPECT_EQ(store->GetFloat("i", -3), -3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "a rewritten key is warned about afresh";
}

TEST(SettingsStore, HostileKeysAndValuesAreStoredLiterally) {
  // SQL fragments, parameter markers, wildcards, control characters and the empty key. The last
  // two are equal up to their zero byte, so a store that cut keys there would merge them into one.
  const std::vector<std::string> hostile = {
      "'); DROP TABLE settings;--",
      "\"; DELETE FROM settings; --",
      "x' OR '1'='1",
      "?1",
      ":key",
      "@key",
      "$key",
      "%_*",
      "\\",
      "\n\r\t",
      "",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
  };
  TempDir dir;
  {
    auto store = SettingsStore::Open(dir.path());
    for (const std::string& k : hostile) store->SetString(k, k + "'); DROP TABLE settings;--");
    store->SetInt("'; UPDATE settings SET value = 0;--", 99);
    // Taken literally, this names a key that doesn't exist, so nothing goes. Run as SQL, it would
    // empty the table.
    store->Delete("' OR 1=1;--");
  }
  auto store = SettingsStore::Open(dir.path());
  for (const std::string& k : hostile) {
    EXPECT_EQ(store->GetString(k), k + "'); DROP TABLE settings;--") << k;
  }
  EXPECT_EQ(store->GetInt("'; UPDATE settings SET value = 0;--"), 99);
  auto expected = hostile;
  expected.push_back("'; UPDATE settings SET value = 0;--");
  // Keys returns its keys sorted, so the expected list is brought into the same order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(store->Keys(), expected);
  store.reset();
  RawDb raw(dir.path() / "settings.db");
  // The 13 keys of the list and the integer key give 14 rows, counted past the store's own code.
  EXPECT_EQ(raw.Query("SELECT count(*) FROM settings"), std::to_string(expected.size()));
}

TEST(SettingsStore, EachWriteIsCommittedWhenMade) {
  TempDir dir;
  auto store = SettingsStore::Open(dir.path());
  // A second connection sees only committed data, so each query below shows that the write before
  // it was complete without closing the store. Write-ahead logging lets it read while the store is
  // open.
  RawDb outside(dir.path() / "settings.db");
  EXPECT_EQ(outside.Query("PRAGMA journal_mode"), "wal");
  store->SetInt("coins", 250);
  EXPECT_EQ(outside.Query("SELECT value FROM settings WHERE key = 'coins'"), "250");
  // 0.25 is exact in binary, so its text form has no stray digits to compare.
  store->SetFloat("volume", 0.25f);
  EXPECT_EQ(outside.Query("SELECT type || ':' || value FROM settings WHERE key = 'volume'"),
            "float:0.25");
  store->Delete("coins");
  EXPECT_EQ(outside.Query("SELECT count(*) FROM settings WHERE key = 'coins'"), "0");
}

TEST(SettingsStore, TheFileIsTheTruthAtOpenAndBadRowsAreSkipped) {
  TempDir dir;
  // The temporary store is closed at the end of this statement, before the raw connection opens.
  SettingsStore::Open(dir.path());  // makes the table
  {
    RawDb raw(dir.path() / "settings.db");
    // Good rows mixed with bad ones. A float may be stored as the whole number 3, and NULL stands
    // for NaN, which SQLite can't store as a number. Bad are text in an int, an unknown type, 2 to
    // the power 40, which doesn't fit an int, and a NULL string.
    ASSERT_EQ(raw.Query("INSERT INTO settings VALUES ('coins', 'int', 1234), "
                        "('speed', 'float', 2.5), ('whole', 'float', 3), "
                        "('name', 'string', 'Ferdinand'), ('nan', 'float', NULL), "
                        "('text-int', 'int', 'abc'), ('bool', 'bool', 1), "
                        "('huge', 'int', 1099511627776), ('null-string', 'string', NULL)"),
              "");
  }
  LogCapture log;
  auto store = SettingsStore::Open(dir.path());
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_EQ(store->GetFloat("speed"), 2.5f);
  EXPECT_EQ(store->GetFloat("whole"), 3.0f);
  EXPECT_EQ(store->GetString("name"), "Ferdinand");
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  for (const char* bad : {"text-int", "bool", "huge", "null-string"}) {
    EXPECT_FALSE(store->Has(bad)) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + bad + "'")) << bad;
  }
  // One warning for each of the four bad rows and none for the others, so the NULL float and the
  // whole number are accepted quietly.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // A skipped row is still the player's key: writing or deleting it works as for any other.
  store->SetInt("huge", 1);
  store->Delete("bool");
  store.reset();
  RawDb raw(dir.path() / "settings.db");
  EXPECT_EQ(raw.Query("SELECT value FROM settings WHERE key = 'huge'"), "1");
  EXPECT_EQ(raw.Query("SELECT count(*) FROM settings WHERE key = 'bool'"), "0");
}

TEST(SettingsStore, GlobalIsInMemoryUntilOpened) {
  TempDir dir;
  // Drops whatever global store is in place. The next call to Global then supplies one that lives
  // in memory.
  SettingsStore::SetGlobal(nullptr);
  EXPECT_FALSE(SettingsStore::Global().persistent());
  SettingsStore::Global().SetInt("memory-only", 1);

  SettingsStore::OpenGlobal(dir.path());
  EXPECT_TRUE(SettingsStore::Global().persistent());
  // Opening replaces the global store and doesn't carry over what the in-memory one held.
  EXPECT_FALSE(SettingsStore::Global().Has("memory-only"));
  SettingsStore::Global().SetInt("saved", 2);

  SettingsStore::SetGlobal(SettingsStore::InMemory());
  EXPECT_FALSE(SettingsStore::Global().Has("saved"));
  // Replacing the global store leaves the file behind, so a store opened on the folder still finds
  // the value.
  EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("saved"), 2);
  // Leaves no global store behind that belongs to this test.
  SettingsStore::SetGlobal(nullptr);
}

}  // namespace
}  // namespace hs
