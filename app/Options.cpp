/*
 * Turns the command line into RuntimeSettings in two passes. The parser first writes simple
 * options straight into the settings and holds the rest in locals; then the checks that need more
 * than one option, or knowledge of levels and ads, run in order and copy the locals across. The
 * first problem ends the work with a line on standard error and the usage exit code, so the
 * settings may be half filled whenever the result is not -1.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "app/Content.h"
#include "content/scenes/AdsObject.h"

namespace hs::app {
namespace {

// One line on standard error and the usage exit code: what is wrong, and where to look.
int Usage(std::string problem) {
  // A message with line breaks is folded into spaces, so the report stays on one line; the loop
  // after it drops the blanks a trailing break leaves.
  for (char& c : problem) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!problem.empty() && problem.back() == ' ') problem.pop_back();
  std::fprintf(stderr, "hornstorm: %s; try --help\n", problem.c_str());
  return kExitUsage;
}

// `window` is written only after the whole text has passed, so a refused size leaves it as it was.
bool ParseResolution(const std::string& text, WindowSettings& window) {
  int w = 0, h = 0;
  char tail = 0;
  // The %c catches trailing text: "1280x720" fills two fields and passes, "1280x720p" fills three
  // and is refused, and so is "1280" with one.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return false;
  window.width = w;
  window.height = h;
  return true;
}

}  // namespace

int ParseOptions(int argc, char** argv, RuntimeSettings& settings) {
  CLI::App app{"Hornstorm: a 3D action game about bull fighting"};
  bool windowed = false, version = false;
  std::string resolution, dataDir, script;
  uint32_t seed = 0;
  app.add_flag("--headless", settings.headless, "Run without a window or sound device");
  app.add_flag("--windowed", windowed, "Run in a window (the default)");
  app.add_flag("--fullscreen", settings.window.fullscreen,
               "Run fullscreen at the desktop's resolution");
  app.add_option("--resolution", resolution, "Window size, WxH (e.g. 1280x720)");
  app.add_option("--screenshot", settings.screenshot, "Write the last frame to this PNG file");
  // Zero is refused here; Runtime takes a frame count of 0 to mean that no limit was given.
  app.add_option("--frames", settings.frames, "Run this many frames, then exit")
      ->check(CLI::PositiveNumber);
  app.add_option("--scene", settings.scene, "Scene to open (default: boot, else the demo)");
  std::string level;
  app.add_option("--level", level,
                 "Play a level straight after boot: <bull|player>-<stadium|street|seesaw>:<n>, "
                 "e.g. bull-stadium:0");
  bool autoplay = false, autoplayIdle = false, acceptExtraTime = false;
  app.add_flag("--autoplay", autoplay,
               "Let the bot play the --level (any arena, either side) and print the result as "
               "one JSON line; "
               "exit 0 on a win, 1 otherwise");
  app.add_flag("--autoplay-idle", autoplayIdle,
               "As --autoplay, but the bot only presses play and then does nothing");
  app.add_flag("--autoplay-extra-time", acceptExtraTime,
               "The bot takes the extra-time offer (it declines by default)");
  std::optional<std::string> ads;
  app.add_option("--ads", ads,
                 "Fill of the simulated ad networks: fill, empty, fail or skip, or PRIMARY,VIDEO "
                 "(e.g. empty,fill); stored for later runs");
  app.add_option("--quality", settings.quality, "Graphics quality 1 (low) to 3 (high)")
      ->check(CLI::Range(1, 3));
  app.add_option("--data-dir", dataDir,
                 "Folder for saved data (default: $XDG_DATA_HOME/hornstorm)");
  std::string contentDir;
  app.add_option("--content-dir", contentDir,
                 "Folder holding the game's content/levels (default: ../share/hornstorm beside "
                 "the executable, else the source tree it was built from)");
  // The option object is kept because `seed` alone cannot tell a given 0 from no seed at all.
  CLI::Option* seedOption = app.add_option("--seed", seed, "Seed of the random numbers");
  app.add_flag("--mute", settings.mute, "Start with the sound muted");
  app.add_flag("--timing", settings.timing,
               "Print the monotonic clock at the end of the first and the last frame (stderr)");
  app.add_option("--script", script, "Play a QA script (a JSON file of steps, see README.md)");
  app.add_option("--promo-url", settings.promoUrl,
                 "Address of the promoted-games descriptor (https)");
  app.add_option("--analytics-url", settings.analyticsUrl,
                 "Collector the analytics events are posted to (https; \"\" sends nothing)");
  app.add_flag("--allow-loopback-http", settings.allowLoopbackHttp,
               "Also fetch plain http from 127.0.0.1 (a test server on this machine)");
  app.add_flag("--debug-keys", settings.debugKeys,
               "Let P win, O fail and N start the level (for testing)");
  app.add_flag("--version", version, "Print the version and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Both help exceptions derive from ParseError, so they are caught before it; app.exit prints
    // the help and gives exit code 0.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Usage(e.what());
  }
  // The version comes before the checks below, so a contradictory command line that also asks for
  // it still prints it.
  if (version) {
    std::printf("hornstorm %s\n", HS_VERSION);
    return 0;
  }
  if (windowed && settings.window.fullscreen) return Usage("--windowed and --fullscreen contradict");
  if (settings.headless && settings.window.fullscreen)
    return Usage("--headless has no window to make full screen");
  if (settings.headless && !settings.screenshot.empty())
    return Usage("--screenshot needs a window; drop --headless");
  if (!resolution.empty() && !ParseResolution(resolution, settings.window))
    return Usage("--resolution: '" + resolution + "' is not WxH (e.g. 1280x720)");
  // Read before the bot options, which need settings.level to be filled.
  if (!level.empty()) {
    std::string error;
    settings.level = content::ParseLevelChoice(level, error);
    if (!settings.level) return Usage("--level: " + error);
  }
  // --autoplay-idle turns the bot on by itself; --autoplay need not be given with it.
  if (autoplay || autoplayIdle) {
    if (!settings.level) {
      return Usage("--autoplay plays a level: add --level, e.g. bull-stadium:N, player-street:N "
                   "or player-seesaw:N");
    }
    AutoplaySettings bot;
    bot.idle = autoplayIdle;
    bot.acceptExtraTime = acceptExtraTime;
    settings.autoplay = bot;
    // A fresh profile in memory unless a data folder is named: the bot never spends the
    // player's energy, and every run starts alike.
    if (dataDir.empty()) settings.openSettingsStore = false;
  }
  if (!contentDir.empty()) {
    if (!HoldsContent(contentDir))
      return Usage("--content-dir: '" + contentDir + "' holds no content/levels folder");
    settings.contentDir = contentDir;
  }
  // Only the spelling is checked here; the text is kept as given, and Runtime later writes it to
  // the settings store.
  if (ads) {
    if (!content::ParseAdsFill(*ads))
      return Usage("--ads: '" + *ads +
                   "' is not fill, empty, fail or skip (or two of them, PRIMARY,VIDEO)");
    settings.ads = *ads;
  }
  // True when --seed was on the command line, so a seed of 0 counts; otherwise settings.seed is
  // left alone.
  if (*seedOption) settings.seed = seed;
  settings.dataDir = dataDir;
  settings.script = script;
  // Zero is taken by --help and --version, so going on has a value of its own.
  return -1;
}

}  // namespace hs::app
