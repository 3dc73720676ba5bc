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
fs::path gCacheChecked;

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

// $XDG_<kind>_HOME/hornstorm, else ~/<homeRelative>/hornstorm, else a per-user folder in the
// temporary folder (said once per kind, as it will not survive a reboot).
fs::path XdgFolder(const char* variable, const fs::path& homeRelative, const char* what,
                   const char* fallbackSuffix) {
  if (fs::path xdg = AbsoluteEnv(variable); !xdg.empty()) return xdg / kAppFolder;
  if (fs::path home = HomeFolder(); !home.empty()) return home / homeRelative / kAppFolder;
  std::error_code ec;
  fs::path fallback = fs::temp_directory_path(ec);
  if (ec) fallback = "/tmp";
  fallback /= std::string(kAppFolder) + "-" + std::to_string(getuid()) + fallbackSuffix;
  Log::Warning("no home folder is known; keeping the game's {} in {}", what, fallback.string());
  return fallback;
}

// Creates `folder` once per change of folder, so repeated calls cost no system call.
fs::path Checked(fs::path folder, fs::path& checked) {
  if (folder != checked) {
    Ensure(folder);
    checked = folder;
  }
  return folder;
}
}  // namespace

fs::path FromEnvironment() {
  return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share", "data", "");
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
  return Checked(gOverride.empty() ? FromEnvironment() : gOverride, gChecked);
}

fs::path CachePath() {
  std::lock_guard lock(gMutex);
  fs::path folder = gOverride.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache", "caches", "-cache")
                                      : gOverride / "cache";
  return Checked(std::move(folder), gCacheChecked);
}

void Set(const fs::path& folder) {
  std::lock_guard lock(gMutex);
  std::error_code ec;
  gOverride = folder.empty() ? fs::path{} : fs::absolute(folder, ec).lexically_normal();
  if (ec) gOverride = folder;
}

}  // namespace hs::DataFolder
