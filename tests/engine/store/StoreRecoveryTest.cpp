/*
 * Checks what SettingsStore does with a file it cannot use as it is: broken or foreign, read-only,
 * unable to grow, or holding text that is not UTF-8. The first two groups are tables of cases
 * whose lambdas prepare a temporary folder before the store opens it. The tests then look at the
 * store through its own calls, at the disk through ReadFile and RawDb, and at the log through
 * LogCapture, whose place in a test decides which messages are counted.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <regex>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {
namespace fs = std::filesystem;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
  // The whole name must match: eight digits, six digits and perhaps a counter. A moved log ends in
  // -wal and is not counted, so the test can expect one copy even where two files were moved.
  static const std::regex name(R"(settings\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

// A real store file with enough rows to span many pages.
void WriteManyRows(const fs::path& folder) {
  auto store = SettingsStore::Open(folder);
  for (int i = 0; i < 500; ++i) store->SetString(fmt::format("key{}", i), std::string(200, 'v'));
}

struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& folder)> spoil;
  bool withLog;  // a -wal file lies beside the broken file and must follow it
};

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const fs::path& f) { WriteFile(f / "settings.db", Garbage(8192, 1)); },
     false},
    {"GoodHeaderGarbageBody",
     [](const fs::path& f) {
       // The explicit length 16 keeps the NUL that ends SQLite's magic string; without it the
       // literal would stop at 15 bytes. With 8176 bytes of noise the file is 8192 long, as in the
       // case above.
       WriteFile(f / "settings.db", std::string("SQLite format 3\0", 16) + Garbage(8176, 2));
     },
     false},
    {"DamagedPage",
     [](const fs::path& f) {
       WriteManyRows(f);
       std::string bytes = ReadFile(f / "settings.db");
       // The block replaced runs from byte 20,480 to 24,575, so a file longer than 24,576 bytes is
       // sure to contain it. Equal lengths keep the file size, leaving only the contents of that
       // block wrong.
       ASSERT_GT(bytes.size(), 6u * 4096);
       bytes.replace(5 * 4096, 4096, std::string(4096, '\xA5'));
       WriteFile(f / "settings.db", bytes);
     },
     false},
    {"SomebodyElsesTable",
     [](const fs::path& f) {
       // A sound SQLite file whose settings table has other columns. The temporary RawDb closes at
       // the end of the statement, before the store opens the file.
       RawDb(f / "settings.db").Query("CREATE TABLE settings(name TEXT, amount REAL)");
     },
     false},
    {"GarbageWithLog",
     [](const fs::path& f) {
       WriteFile(f / "settings.db", Garbage(4096, 3));
       WriteFile(f / "settings.db-wal", Garbage(4096, 4));
     },
     true},
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
  *os << c.name;
}

class CorruptStore : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideAndAFreshStoreWorks) {
  TempDir dir;
  GetParam().spoil(dir.path());
  // Both files are read before Open, which moves them. ReadFile gives an empty string for a log
  // that does not exist, and that value is compared only when withLog is set.
  const std::string original = ReadFile(dir.path() / "settings.db");
  const std::string originalLog = ReadFile(dir.path() / "settings.db-wal");
  {
    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to"));
    store->SetInt("fresh", 1);
  }
  const auto copies = CorruptCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), original) << "the broken file is kept as it was";
  if (GetParam().withLog) {
    fs::path log = copies[0];
    log += "-wal";
    EXPECT_EQ(ReadFile(log), originalLog) << "its log goes with it, untouched";
  }

  LogCapture quiet;
  auto store = SettingsStore::Open(dir.path());
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("fresh"), 1);
  EXPECT_EQ(quiet.Count(LogLevel::Error), 0u);
  EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptStore, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes through permission bits, so a chmod-based case only means something when the
// chmod actually stops writes.
bool WritesAreRefused(const fs::path& folder) {
  return access(folder.c_str(), W_OK) != 0;
}

struct UnwritableCase {
  const char* name;
  // Prepares an unwritable place under `root` and returns the folder to open.
  std::function<fs::path(const fs::path& root)> make;
  std::vector<std::pair<std::string, int>> saved;  // values already there that must still read
};

const UnwritableCase kUnwritableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& root) {
       // A folder cannot be made below a regular file, whatever the user's rights, so this case
       // holds for root as well.
       WriteFile(root / "plain", "not a folder");
       return root / "plain" / "hornstorm";
     },
     {}},
    {"ReadOnlyEmptyFolder",
     [](const fs::path& root) {
       fs::create_directory(root / "ro");
       fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::owner_exec);
       return root / "ro";
     },
     {}},
    {"ReadOnlyFolderWithSavedValues",
     [](const fs::path& root) {
       // The temporary store is gone at the end of this statement, so coins is saved before the
       // permissions are taken away.
       SettingsStore::Open(root / "ro")->SetInt("coins", 300);
       fs::permissions(root / "ro" / "settings.db", fs::perms::owner_read);
       fs::permissions(root / "ro", fs::perms::owner_read | fs::perms::owner_exec);
       return root / "ro";
     },
     {{"coins", 300}}},
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableStore : public ::testing::TestWithParam<UnwritableCase> {};

// Gives the folders back their write bit so the temporary folder can be removed.
struct RestoreWrites {
  fs::path root;
  ~RestoreWrites() {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
      if (entry.is_directory(ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      }
    }
  }
};

TEST_P(UnwritableStore, KeepsTheGameRunningInMemoryWithOneError) {
  TempDir dir;
  // Declared after dir and so destroyed before it, which puts the write bits back before TempDir
  // cleans up.
  RestoreWrites restore{dir.path()};
  const fs::path folder = GetParam().make(dir.path());
  if (fs::is_directory(folder) && !WritesAreRefused(folder)) {
    GTEST_SKIP() << "this user writes through read-only permissions (root); ParentIsAFile "
                    "covers the unwritable folder here";
  }
  LogCapture log;
  auto store = SettingsStore::Open(folder);
  EXPECT_FALSE(store->persistent());
  for (const auto& [key, value] : GetParam().saved) EXPECT_EQ(store->GetInt(key), value) << key;
  for (int i = 0; i < 20; ++i) store->SetInt(fmt::format("k{}", i), i);
  store->SetString("name", "Ferdinand");
  store->Delete("k3");
  // k3 was deleted and falls back to the default -1; the other nineteen keep their values. All 22
  // changes together may log no more than the one error.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt(fmt::format("k{}", i), -1), i == 3 ? -1 : i);
  EXPECT_EQ(store->GetString("name"), "Ferdinand");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory"));
  EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStore, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file-size limit makes writes fail part way through a session the way a full disk does,
// and holds for root too. It runs in a child so the limit stays there.
void FillUntilWritesFail(const fs::path& folder) {
  signal(SIGXFSZ, SIG_IGN);  // get the error code instead of the signal
  auto store = SettingsStore::Open(folder);
  // Each check has its own exit code, since that code is what the parent tests. _exit also skips
  // destructors, so the store is never closed in order and the parent reopens the file as it was
  // left.
  if (!store->persistent()) _exit(2);
  store->SetInt("before", 1);
  LogCapture log;
  // The soft limit is 65,536 bytes for a file, while the loop writes 200 values of 2000 bytes,
  // 400,000 in all, so the limit is reached on the way.
  const rlimit limit{64 * 1024, RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
  int failedAt = -1;
  for (int i = 0; i < 200; ++i) {
    store->SetString(fmt::format("k{}", i), std::string(2000, 'a' + i % 26));
    if (!store->persistent() && failedAt < 0) failedAt = i;
  }
  if (failedAt < 0) _exit(4);
  // Values from before and after the failure must both be readable, so the fallback has to take
  // over what was already stored.
  for (int i = 0; i < 200; ++i) {
    if (store->GetString(fmt::format("k{}", i)) != std::string(2000, 'a' + i % 26)) _exit(5);
  }
  if (store->GetInt("before") != 1) _exit(6);
  if (log.Count(LogLevel::Error) != 1 || !log.Contains("kept in memory")) _exit(7);
  _exit(0);
}

TEST(FullStore, AWriteThatFailsMidSessionFallsBackToMemory) {
  TempDir dir;
  EXPECT_EXIT(FillUntilWritesFail(dir.path()), ::testing::ExitedWithCode(0), "");
  // What did reach the file is sound and holds every write made before the failure.
  EXPECT_EQ(RawDb(dir.path() / "settings.db").Query("PRAGMA integrity_check"), "ok");
  auto store = SettingsStore::Open(dir.path());
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_TRUE(store->Has("k0"));
}

TEST(DamagedText, StoredTextThatIsNotUtf8IsMadeSoWhereItEnters) {
  TempDir dir;
  {
    auto store = SettingsStore::Open(dir.path());
    store->SetString("PlayerName", "Ana\xff\xfe");
    store->SetString("Motto", "ol\xc3\xa9");
    store->SetInt("Bad\xc3key", 1);
  }
  // Captured from the reopening on, so the two warnings come from reading the file back.
  // PlayerName gets a replacement character for each of its two bad bytes, while the entry whose
  // key is broken is missing from Keys().
  LogCapture log;
  auto store = SettingsStore::Open(dir.path());
  EXPECT_EQ(store->GetString("PlayerName"), "Ana\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(store->GetString("Motto"), "ol\xc3\xa9") << "sound text is left as it is";
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Motto", "PlayerName"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace hs
