// A settings database damaged on disk: whatever the file holds, opening it and reading every
// value back (as the profile and a QA dump do) must neither crash nor throw.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {
namespace fs = std::filesystem;

// Inside /dev/shm when there is one: a million databases should not wear out a disk.
fs::path Folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                            : fs::temp_directory_path(ec);
    fs::path f = base / ("hornstorm-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(f, ec);
    hs::Log::SetConsoleLevel(hs::LogLevel::Exception);
    return f;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path folder = Folder();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  {
    std::ofstream out(folder / "settings.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = hs::SettingsStore::Open(folder);
  nlohmann::json dump = nlohmann::json::object();
  for (const std::string& key : store->Keys()) {
    switch (store->TypeOf(key)) {
      case hs::SettingsStore::ValueType::Int:
        dump[key] = store->GetInt(key);
        break;
      case hs::SettingsStore::ValueType::Float:
        dump[key] = store->GetFloat(key);
        break;
      case hs::SettingsStore::ValueType::String:
        dump[key] = store->GetString(key);
        break;
      case hs::SettingsStore::ValueType::None:
        break;
    }
  }
  // The strict writer a QA dump uses: text read back from the store must be valid UTF-8.
  (void)dump.dump();
  return 0;
}
