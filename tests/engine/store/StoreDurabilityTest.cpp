#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

constexpr int kKills = 20;
constexpr int kMaxAcksBeforeKill = 150;
constexpr int kRunBase = 1000000;  // "counter" holds run * kRunBase + the write number

std::string IntKey(int run, int i) {
  return fmt::format("run{}/int{}", run, i);
}
std::string TextKey(int run, int i) {
  return fmt::format("run{}/text{}", run, i);
}
std::string Text(int i) {
  return std::string(static_cast<size_t>(i % 700), 'a' + i % 26);
}

// The child writes until it is killed, telling the parent after each write returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int run, int ackFd) {
  auto store = SettingsStore::Open(folder);
  if (!store->persistent()) _exit(3);
  for (int32_t i = 0; i < kRunBase; ++i) {
    store->SetInt(IntKey(run, i), i);
    store->SetString(TextKey(run, i), Text(i));
    store->SetInt("counter", run * kRunBase + i);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
  }
  _exit(0);
}

bool ReadAck(int fd, int32_t& value) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    const ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Returns the last write the child acknowledged before it died, or -1.
int32_t RunAndKill(const std::filesystem::path& folder, int run, int killAfter) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    WriteUntilKilled(folder, run, fds[1]);
  }
  close(fds[1]);
  int32_t last = -1;
  int32_t ack;
  for (int n = 0; n < killAfter && ReadAck(fds[0], ack); ++n) last = ack;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own with status " << status;
  // Acknowledgements already in the pipe when the kill landed count too.
  while (ReadAck(fds[0], ack)) last = ack;
  close(fds[0]);
  return last;
}

TEST(SettingsStoreDurability, AcknowledgedWritesSurviveSigkill) {
  test::TempDir dir;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> killAfter(1, kMaxAcksBeforeKill);
  std::vector<int32_t> lastAck;
  for (int run = 0; run < kKills; ++run) {
    lastAck.push_back(RunAndKill(dir.path(), run, killAfter(rng)));
    ASSERT_GE(lastAck.back(), 0) << "run " << run << " acknowledged nothing";

    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->persistent());
    // Every run so far, not only this one: recovery must never drop older commits either.
    for (int r = 0; r <= run; ++r) {
      for (int32_t i = 0; i <= lastAck[r]; ++i) {
        ASSERT_EQ(store->GetInt(IntKey(r, i), -1), i) << "run " << r << " write " << i;
        ASSERT_EQ(store->GetString(TextKey(r, i), "missing"), Text(i)) << "run " << r;
      }
    }
    // The write in flight at the kill may or may not have landed; nothing later can have.
    const int counter = store->GetInt("counter", -1);
    EXPECT_GE(counter, run * kRunBase + lastAck[run]);
    EXPECT_LE(counter, run * kRunBase + lastAck[run] + 1);
    store.reset();
    EXPECT_EQ(test::RawDb(dir.path() / "settings.db").Query("PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace hs
