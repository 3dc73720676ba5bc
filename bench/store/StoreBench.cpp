// Costs of the settings store: a committed write and a cached read, in a temporary folder.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {
namespace fs = std::filesystem;
using hs::SettingsStore;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("hornstorm-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One SetInt on a key that already has a row: an UPDATE committed to the WAL.
void BM_SetIntExistingKey(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::Open(folder.path());
  if (!store->persistent()) state.SkipWithError("the store fell back to memory");
  store->SetInt("coins", 0);
  int value = 0;
  for (auto _ : state) store->SetInt("coins", ++value);
}
BENCHMARK(BM_SetIntExistingKey);

// One SetInt on a key never seen before: an INSERT into a growing table.
void BM_SetIntNewKey(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::Open(folder.path());
  if (!store->persistent()) state.SkipWithError("the store fell back to memory");
  int n = 0;
  std::string key;
  for (auto _ : state) {
    key = "level_";
    key += std::to_string(n);
    store->SetInt(key, n++);
  }
}
BENCHMARK(BM_SetIntNewKey);

// One GetInt of a stored key among a profile-sized set: what a per-frame read costs.
void BM_GetIntCached(benchmark::State& state) {
  ScratchFolder folder;
  auto store = SettingsStore::Open(folder.path());
  for (int i = 0; i < 200; ++i) store->SetInt(fmt::format("key_{}", i), i);
  store->SetInt("SoundVolume", 80);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("SoundVolume"));
}
BENCHMARK(BM_GetIntCached);
}  // namespace

BENCHMARK_MAIN();
