#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace hs::DataFolder {
namespace {
namespace fs = std::filesystem;

constexpr const char* kAppFolder = "hornstorm";

std::mutex gMutex;
fs::path gOverride;
// The last folder Path() tried to create: repeated calls cost no system call and a folder that
// cannot be made is reported once.
fs::path gChecked;

// Only absolute values count: the XDG rules tell us to ignore a relative one.
fs::path AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  fs::path p(value);
  return p.is_absolute() ? p : fs::path{};
}

fs::path HomeFolder() {
  if (fs::path home = AbsoluteEnv("HOME"); !home.empty()) return home;
  // Without a usable $HOME the password database still knows where home is.
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}
}  // namespace

fs::path FromEnvironment() {
  if (fs::path xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
  if (fs::path home = HomeFolder(); !home.empty()) {
    return home / ".local" / "share" / kAppFolder;
  }
  std::error_code ec;
  fs::path fallback = fs::temp_directory_path(ec);
  if (ec) fallback = "/tmp";
  fallback /= std::string(kAppFolder) + "-" + std::to_string(getuid());
  Log::Warning("no home folder is known; keeping the game's data in {}", fallback.string());
  return fallback;
}

bool Ensure(const fs::path& folder) {
  // Walk down from the root so each missing level gets mode 0700, not the umask's default.
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    Log::Error("cannot create the folder {}: {}", partial.string(), std::strerror(errno));
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Error("{} exists but is not a folder", folder.string());
    return false;
  }
  return true;
}

fs::path Path() {
  std::lock_guard lock(gMutex);
  fs::path folder = gOverride.empty() ? FromEnvironment() : gOverride;
  if (folder != gChecked) {
    Ensure(folder);
    gChecked = folder;
  }
  return folder;
}

void Set(const fs::path& folder) {
  std::lock_guard lock(gMutex);
  std::error_code ec;
  gOverride = folder.empty() ? fs::path{} : fs::absolute(folder, ec).lexically_normal();
  if (ec) gOverride = folder;
}

}  // namespace hs::DataFolder
