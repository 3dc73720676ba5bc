#pragma once
// The application as the operating system sees it: links handed to the desktop, quitting,
// identity and device facts, the frame-rate cap and screen sleep. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hs {

enum class RuntimePlatform { LinuxDesktop, Android };

namespace Application {

// Longest link handed to the opener, in bytes after encoding.
inline constexpr size_t kMaxUrlLength = 2048;

// Hands `url` to the desktop's opener as one argument, started directly (never through a
// shell). Only two forms are accepted:
//   https://host[:port][/path][?query][#fragment]   characters of RFC 3986 only, no user info
//   market://details?id=ID   opened as https://play.google.com/store/apps/details?id=ID with
//                            ID percent-encoded
// Anything else (other schemes, spaces, control or non-ASCII characters, quotes, over-long
// links) is refused with a warning. False when refused or when the opener could not start.
bool OpenURL(std::string_view url);
// The last link of this World that OpenURL accepted, as it was asked for; empty before one.
std::string lastOpenedUrl();
// The program that opens links ("xdg-open"); a name is looked up on PATH.
void SetOpener(std::string program);
const std::string& opener();

// Runs the quit hooks (once per World) and asks the World's loop to stop.
void Quit();
// Runs the quit hooks if they have not run yet; for exits that do not go through Quit (the
// window's close button). A hook that throws is logged and the others still run.
void RunQuitHooks();
using QuitHookId = uint32_t;
// Hooks belong to the current World and run in the order they were added.
QuitHookId AddQuitHook(std::function<void()> hook);
void RemoveQuitHook(QuitHookId id);

// The package identifier ("com.hornstorm.game" unless configured).
const std::string& identifier();
void SetIdentifier(std::string identifier);

// Physical memory in megabytes (0 if it cannot be read).
int systemMemorySize();
// The machine's product name, or the kernel and architecture; never empty.
std::string deviceModel();

// Frames per second the window loop aims for; -1 (the default) leaves it to vsync.
void SetTargetFrameRate(int framesPerSecond);
int targetFrameRate();

// False keeps the screen from dimming or sleeping while the game runs. Applied at once when
// SDL's video is up; the window code applies screenSleepAllowed() when it starts video.
void SetScreenSleep(bool allowed);
bool screenSleepAllowed();

RuntimePlatform platform();
bool isMobile();

// The player's persistent data folder.
std::filesystem::path persistentDataPath();

}  // namespace Application
}  // namespace hs
