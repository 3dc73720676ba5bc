#include "engine/platform/Application.h"

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Printable.h"
#include "engine/store/DataFolder.h"

extern char** environ;

namespace hs {

namespace {

struct Settings {
  std::string opener = "xdg-open";
  std::string identifier = "com.hornstorm.game";
  int targetFrameRate = -1;
  bool screenSleepAllowed = true;
};
// A function-local static is built on first use, so these settings can be read even while other
// globals are still being initialised.
Settings& settings() {
  static Settings s;
  return s;
}

// --- which links leave the game ------------------------------------------------------------

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kMarket = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

// Only `s` is lowered, so `prefix` must already be in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// RFC 3986 path, query and fragment characters, less the apostrophe: an opener that is itself
// a script gets nothing that looks like quoting.
bool IsTailChar(unsigned char c) {
  // strchr also matches the terminating NUL, so a zero byte would pass here; DesktopUrl turns
  // control characters away before this is reached.
  return IsUnreserved(c) || std::strchr("!$&()*+,;=:@/?#", c) != nullptr;
}

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Works byte by byte: '/' is 0x2F, so it becomes "%2F" from digits 2 and 15. The loop variable is
// unsigned to keep `c >> 4` within 0..15 for bytes above 0x7F.
std::string PercentEncode(std::string_view raw) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : raw) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// Null when `url` is an acceptable https link; otherwise why not.
const char* HttpsProblem(std::string_view url) {
  const std::string_view rest = url.substr(kHttps.size());
  const size_t end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, end);
  const size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty()) return "it names no host";
  if (host.front() == '-' || host.front() == '.') return "its host name is malformed";
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '-' && c != '.') return "its host name has a forbidden character";
  }
  // Every dot-separated label must name something; "a..b" is no host the opener can reach.
  if (host.find("..") != std::string_view::npos) return "its host name is malformed";
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        std::stoi(std::string(port)) > 65535) {
      return "its port is malformed";
    }
  }
  const std::string_view tail = rest.substr(end);
  for (size_t i = 0; i < tail.size(); ++i) {
    const unsigned char c = tail[i];
    if (c == '%') {
      if (i + 2 >= tail.size() || !IsHex(tail[i + 1]) || !IsHex(tail[i + 2])) {
        return "it has a broken percent escape";
      }
      i += 2;
    } else if (!IsTailChar(c)) {
      return "it has a character links may not carry";
    }
  }
  return nullptr;
}

// `reason` has to outlive the call, since only the pointer is kept; the callers pass string
// literals.
std::optional<std::string> Refuse(const char*& why, const char* reason) {
  why = reason;
  return std::nullopt;
}

// The link as the desktop opener gets it, or nothing (with `why` set).
std::optional<std::string> DesktopUrl(std::string_view url, const char*& why) {
  if (url.empty()) return Refuse(why, "it is empty");
  if (url.size() > Application::kMaxUrlLength) return Refuse(why, "it is too long");
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return Refuse(why, "it has a control character");
    if (c == ' ') return Refuse(why, "it has a space");
  }
  std::string out;
  if (StartsWithNoCase(url, kHttps)) {
    out = std::string(kHttps) + std::string(url.substr(kHttps.size()));
  } else if (StartsWithNoCase(url, kMarket)) {
    const std::string_view id = url.substr(kMarket.size());
    if (id.empty()) return Refuse(why, "it names no package");
    // Encoding keeps the whole ID inside one query value: "a&b" becomes "a%26b" and cannot add a
    // second parameter.
    out = std::string(kStorePage) + PercentEncode(id);
  } else {
    return Refuse(why, "only https and market://details links are opened");
  }
  // Checked again because encoding can triple the ID's length and the store prefix is longer than
  // the market one.
  if (out.size() > Application::kMaxUrlLength) return Refuse(why, "it is too long");
  // Must come before HttpsProblem, whose isalnum calls may accept bytes above 0x7F in some
  // locales.
  if (!std::all_of(out.begin(), out.end(), [](unsigned char c) { return c < 0x80; })) {
    return Refuse(why, "it has a non-ASCII character");
  }
  // The assignment is intended: a null result means no problem and leaves `why` null, anything
  // else is the reason to refuse.
  if ((why = HttpsProblem(out))) return std::nullopt;
  return out;
}

// Starts `program url` directly: the link is one argv element and no shell ever parses it.
bool Spawn(const std::string& program, const std::string& url) {
  // argv needs writable char pointers, hence the local copies.
  std::string arg0 = program, arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The opener should not inherit the signal mask of whichever thread asked.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, which is why `rc` and not
  // errno goes to strerror below. Success means the opener started; its exit status is later
  // discarded.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    Log::Warning("Could not start the link opener '{}': {}", program, std::strerror(rc));
    return false;
  }
  // Reaped on the side so a finished opener never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    // Retries only when a signal interrupts the wait; any other error ends the thread. `pid` is
    // captured by value because Spawn has returned by then.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// --- quit hooks ----------------------------------------------------------------------------

class QuitHooks final : public WorldSystem {
 public:
  struct Hook {
    Application::QuitHookId id;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks;
  Application::QuitHookId nextId = 1;
  bool ran = false;
};

// Gives an empty string when the file cannot be read, which callers take as "no answer".
std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

}  // namespace

namespace Application {

namespace {
// The links this world handed to the opener, for QA tools.
class OpenedLinks final : public WorldSystem {
 public:
  std::string last;
};
}  // namespace

bool OpenURL(std::string_view url) {
  const char* why = nullptr;
  const std::optional<std::string> target = DesktopUrl(url, why);
  if (!target) {
    Log::Warning("Refused to open the link \"{}\": {}", Printable(url, 120), why);
    return false;
  }
  World::Current().GetSystem<OpenedLinks>().last = std::string(url);
  return Spawn(settings().opener, *target);
}

std::string lastOpenedUrl() {
  const OpenedLinks* links = World::Current().FindSystem<OpenedLinks>();
  return links ? links->last : std::string();
}

void SetOpener(std::string program) {
  settings().opener = std::move(program);
}
const std::string& opener() {
  return settings().opener;
}

void Quit() {
  // The hooks finish before the stop flag is set.
  RunQuitHooks();
  World::Current().quitRequested = true;
}

void RunQuitHooks() {
  QuitHooks& q = World::Current().GetSystem<QuitHooks>();
  if (q.ran) return;
  // Set before the hooks run, so a hook that calls Quit returns from here at once instead of
  // recursing. A hook added from now on is stored but not run in this World, and one removed by an
  // earlier hook still runs from the copy.
  q.ran = true;
  // A hook may add or remove hooks; walk a copy.
  const std::vector<QuitHooks::Hook> hooks = q.hooks;
  for (const auto& hook : hooks) {
    try {
      hook.fn();
    } catch (const std::exception& e) {
      Log::Exception("A quit hook failed: {}", e.what());
    }
  }
}

QuitHookId AddQuitHook(std::function<void()> hook) {
  QuitHooks& q = World::Current().GetSystem<QuitHooks>();
  q.hooks.push_back({q.nextId, std::move(hook)});
  return q.nextId++;
}

void RemoveQuitHook(QuitHookId id) {
  // A World without the hook system has nothing to remove, and an unknown id is ignored.
  if (QuitHooks* q = World::Current().FindSystem<QuitHooks>()) {
    std::erase_if(q->hooks, [id](const QuitHooks::Hook& h) { return h.id == id; });
  }
}

const std::string& identifier() {
  return settings().identifier;
}
void SetIdentifier(std::string identifier) {
  settings().identifier = std::move(identifier);
}

// Reads the kilobyte figure after "MemTotal:", so 16384000 gives 16000. If that fails, it
// multiplies page count by page size: 4194304 pages of 4096 bytes give 16384. The product is taken
// in long long so that it does not overflow where long has 32 bits.
int systemMemorySize() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kilobytes = 0;
  while (in >> key) {
    if (key == "MemTotal:" && in >> kilobytes) return static_cast<int>(kilobytes / 1024);
    // Skips the rest of the line so the next token read is a key again.
    in.ignore(1 << 12, '\n');
  }
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string deviceModel() {
  std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!model.empty()) return model;
  // The fallback reads like "Linux x86_64".
  utsname u{};
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
  return "Unknown device";
}

void SetTargetFrameRate(int framesPerSecond) {
  // Zero and all negative values collapse to -1, so readers have a single "no cap" value to test.
  settings().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}
int targetFrameRate() {
  return settings().targetFrameRate;
}

void SetScreenSleep(bool allowed) {
  // Stored before the SDL check, so a choice made while video is down is kept for later.
  settings().screenSleepAllowed = allowed;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}
bool screenSleepAllowed() {
  return settings().screenSleepAllowed;
}

RuntimePlatform platform() {
#ifdef __ANDROID__
  return RuntimePlatform::Android;
#else
  return RuntimePlatform::LinuxDesktop;
#endif
}
bool isMobile() {
  return platform() == RuntimePlatform::Android;
}

std::filesystem::path persistentDataPath() {
  return DataFolder::Path();
}

}  // namespace Application
}  // namespace hs
