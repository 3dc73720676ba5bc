/*
 * Drives the cross-promotion handlers end to end against a loopback HTTP server: a JSON descriptor
 * is fetched, the icons it names are cached on disk, and one app is shown on a button. The fixture
 * points the process-wide services, such as the data folder, URL opener and analytics, at a
 * temporary folder. A typical test serves content, builds a panel, pumps the world until a
 * condition holds, then compares cache files, server hit counts and log lines. To play a later
 * launch, a test calls ForgetRun and builds a second panel, while the cache from the first stays
 * on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/Workers.h"
#include "engine/render/PngFile.h"
#include "engine/store/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/CrossPromotionHandlers.h"
#include "kits/analytics/AnalyticsService.h"
#include "tests/engine/platform/Pump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

// A file that is missing or can't be opened reads as an empty string, which the store page test
// relies on while it polls for the opener's record.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An output stream doesn't create folders, so the parents are made first: the cache folder may not
// exist before a handler has run. The temporary stream closes at the end of its statement, so the
// bytes are on disk on return.
void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A real PNG of `w` x `h` in one colour, as a server would send it.
std::string PngBytes(int w, int h, uint32_t rgba, const fs::path& scratch) {
  // Each call overwrites the same scratch file, which is fine because the bytes are read back
  // before returning. The file lies beside the cache folder, not in it, so listings of the cache
  // don't meet it.
  const fs::path file = scratch / "encoded.png";
  SavePng(*Image::Create(w, h, rgba), file.string());
  return ReadFile(file);
}

struct App {
  std::string title, icon, id;
};

std::string Descriptor(int version, const std::vector<App>& apps) {
  // Starting from an explicit array makes an empty `apps` come out as [] rather than null.
  nlohmann::json list = nlohmann::json::array();
  for (const App& a : apps) list.push_back({{"AppTitle", a.title}, {"IconUrl", a.icon}, {"Id", a.id}});
  return nlohmann::json{{"Version", version}, {"AppsList-Android", list}, {"AppsList-iOS", {}}}
      .dump();
}

class CrossPromotionTest : public test::WorldTest {
 protected:
  CrossPromotionTest() {
    DataFolder::Set(data.path());
    WebRequest::AllowLoopbackHttp(true);
    CrossPromoHandler::ForgetRun();
    Application::SetIdentifier("com.hornstorm.game");
    setenv("HS_URL_RECORD", (data.path() / "opened.txt").c_str(), 1);
    Application::SetOpener(HS_URL_RECORDER);
    AnalyticsService::Instance().Initialize({data.path() / "analytics"});
    // The widths differ, 8 against 6, so a test can tell from the shown texture which icon was
    // chosen.
    red = PngBytes(8, 4, 0xff0000ff, data.path());
    blue = PngBytes(6, 6, 0x0000ffff, data.path());
  }
  // Undoes process-wide settings that would otherwise reach the next test. The temporary folder is
  // a member and so outlives this body, which lets analytics shut down while its folder object is
  // still alive.
  ~CrossPromotionTest() override {
    AnalyticsService::Instance().Shutdown();
    Application::SetOpener("xdg-open");
    unsetenv("HS_URL_RECORD");
    WebRequest::AllowLoopbackHttp(false);
    DataFolder::Set({});
  }

  fs::path Cache(const std::string& name) const { return data.path() / "cache" / name; }

  // The card a scene builds: an icon button hidden until an app is chosen, a close button.
  template <class Handler>
  Handler& Panel(const std::string& descriptorPath = "/promo.json") {
    // The handler's fields are filled in after it has been added, and no frame is run here. A
    // caller can therefore still change a field before the first frame, as the offline test does
    // with the descriptor's address.
    RectTransform& root = CreateUiObject("PromoPanel");
    Handler& handler = root.gameObject().AddComponent<Handler>();
    RectTransform& icon = CreateUiObject("PromoImage", root);
    UiImage& image = icon.gameObject().AddComponent<UiImage>();
    Button& play = icon.gameObject().AddComponent<Button>();
    // Off is whatever the class's show step switches on.
    const auto show = handler.variant().show;
    // With ShowImageObject the component starts enabled on an inactive object; with EnableImage
    // the object starts active and the component disabled. Either way Shown is false until the
    // handler has done its own step.
    image.SetEnabled(show == CrossPromoHandler::ShowStep::ShowImageObject);
    icon.gameObject().SetActive(show == CrossPromoHandler::ShowStep::EnableImage);
    RectTransform& close = CreateUiObject("Close", root);
    close.gameObject().SetActive(false);
    handler.PromoImage = &image;
    handler.PlayBtn = &play;
    handler.closeButton = &close.gameObject();
    handler.configFileUrl = server.Url(descriptorPath);
    // Both requests get short limits because the stalling and trickling routes end only when these
    // run out.
    for (WebRequestOptions* o : {&handler.descriptorRequest, &handler.iconRequest}) {
      o->timeoutSeconds = 0.6f;
      o->connectTimeoutSeconds = 0.6f;
    }
    return handler;
  }

  // An active image without a sprite doesn't count as shown. The null check comes first because
  // the later terms dereference PromoImage.
  bool Shown(const CrossPromoHandler& h) const {
    return h.PromoImage && h.PromoImage->isActiveAndEnabled() && h.PromoImage->sprite;
  }

  // Serves version `version` of a descriptor naming three apps, the second being this game.
  void ServeThreeApps(int version) {
    // The second id equals the identifier set in the constructor, which is what marks it as the
    // own game. The text is kept in `served` so that the cached copy can be compared byte for
    // byte.
    served = Descriptor(version, {{"Goat Run", server.Url("/goat.png"), "com.maker.goat"},
                                  {"Hornstorm", server.Url("/own.png"), "com.hornstorm.game"},
                                  {"Ram Race", server.Url("/ram.png"), "com.maker.ram"}});
    server.Serve("/promo.json", served, "application/json");
    server.Serve("/goat.png", red, "image/png");
    server.Serve("/ram.png", blue, "image/png");
  }

  // Runs a panel until it has shown an app and its download of this run has ended.
  template <class Handler>
  Handler& RunUntilShown() {
    // The check is an EXPECT because a fatal assertion can't be used in a function that returns a
    // value. After a time-out the test goes on, with the failure recorded.
    Handler& h = Panel<Handler>();
    EXPECT_TRUE(test::PumpUntil(world, [&] { return Shown(h); }));
    return h;
  }

  // Flushes first so that events still held in memory reach the file, then parses one JSON object
  // per line. A malformed line throws and so fails the test.
  std::vector<nlohmann::json> Events() {
    AnalyticsService::Instance().Flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(data.path() / "analytics" / AnalyticsService::kFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  test::TempDir data;
  test::LoopbackServer server;
  std::string red, blue;
  std::string served;  // the descriptor text ServeThreeApps serves
};

TEST_F(CrossPromotionTest, FirstRunDropsTheOwnGameCachesTheDescriptorAndShowsAnIcon) {
  ServeThreeApps(1);
  auto& h = RunUntilShown<NativeAdsHandler>();
  // Fatal, like the count below it, because the following lines dereference the descriptor and
  // index its items.
  ASSERT_TRUE(h._currentDesc);
  ASSERT_EQ(h._currentDesc->AppsCount, 2);
  EXPECT_EQ(h._currentDesc->Items[0].Id, "com.maker.goat");
  EXPECT_EQ(h._currentDesc->Items[1].Id, "com.maker.ram");
  // Icon indices follow the kept entries; the own game's icon is never fetched.
  EXPECT_EQ(ReadFile(Cache("NativeAds_0.png")), red);
  EXPECT_EQ(ReadFile(Cache("NativeAds_1.png")), blue);
  EXPECT_FALSE(fs::exists(Cache("NativeAds_2.png")));
  EXPECT_EQ(server.Hits("/own.png"), 0);
  // The stored text still names three apps although AppsCount is 2: the own game is dropped from
  // the list in memory, not from the file.
  EXPECT_EQ(ReadFile(Cache("Marrowby_NativeAds.json")), served) << "kept as received";
  EXPECT_EQ(server.Hits("/promo.json"), 1);
  EXPECT_TRUE(h.closeButton->activeInHierarchy());
  const int chosen = h.randomNumberofApps;
  // Either app may be picked, so the checks below follow the index that was chosen instead of
  // expecting a fixed one.
  ASSERT_TRUE(chosen == 0 || chosen == 1);
  EXPECT_EQ(h.id, h._currentDesc->Items[size_t(chosen)].Id);
  EXPECT_EQ(h.PromoImage->sprite.texture->width, chosen == 0 ? 8 : 6);
  // Nothing is left under a temporary name.
  for (const auto& entry : fs::directory_iterator(data.path() / "cache")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(CrossPromotionTest, APressOpensOneStorePageAndReportsOnceEvenAfterAnUpdate) {
  ServeThreeApps(1);
  RunUntilShown<NativeAdsHandler>();
  // A later run shows the version-1 cache, then finds version 2 and shows again.
  CrossPromoHandler::ForgetRun();
  ServeThreeApps(2);
  auto& h = Panel<NativeAdsHandler>();
  Workers& workers = world.GetSystem<Workers>();
  ASSERT_TRUE(test::PumpUntil(world, [&] {
    // Each icon is fetched once per run, so a second hit belongs to version 2. A hit doesn't show
    // that the result was delivered, hence the wait for the workers to have nothing busy or
    // undelivered.
    return h._currentDesc && h._currentDesc->Version == 2 && server.Hits("/goat.png") == 2 &&
           server.Hits("/ram.png") == 2 && workers.busy() + workers.undelivered() == 0;
  }));
  world.RunFrames(2);
  // The panel was shown twice, for version 1 and for version 2. A listener added at each showing
  // would make one press open two pages and send two reports.
  EXPECT_EQ(h.PlayBtn->onClick.listenerCount(), 1);

  h.PlayBtn->Click();
  std::vector<nlohmann::json> reports;
  for (const auto& e : Events())
    if (e["event"] == "cross_promo") reports.push_back(e);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["params"], (nlohmann::json{{"cross_promo", "game_link1"}}));

  const fs::path opened = data.path() / "opened.txt";
  // The record is polled because it need not be there yet when Click returns.
  ASSERT_TRUE(test::WaitFor([&] { return !ReadFile(opened).empty(); }));
  const std::string page = "https://play.google.com/store/apps/details?id=" + h.id;
  // The record holds the address as lowercase hex, two digits a byte, so "http" is looked for as
  // 68747470. The unsigned loop variable keeps byte values from 0 to 255.
  std::string hex;
  for (unsigned char c : page) hex += fmt::format("{:02x}", c);
  EXPECT_NE(ReadFile(opened).find(hex), std::string::npos);
}

TEST_F(CrossPromotionTest, AnOfflineRunShowsTheCacheAndLogsOneLine) {
  ServeThreeApps(1);
  RunUntilShown<GameLink2Handler>();
  const std::string cached = ReadFile(Cache("GameLink2_NativeAds.json"));
  CrossPromoHandler::ForgetRun();
  // Capture starts after the first run, so only lines of the offline run are counted.
  LogCapture log;
  auto& h = Panel<GameLink2Handler>();
  h.configFileUrl = "http://127.0.0.1:1/promo.json";  // nobody listens there
  // Shown from the cache at once, before any answer could have come.
  world.RunFrames(1);
  EXPECT_TRUE(Shown(h));
  ASSERT_TRUE(test::PumpUntil(world, [&] { return log.Count(LogLevel::Error) > 0; }));
  // The extra frames give a second error line the chance to appear before the count is checked.
  world.RunFrames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NativeAds: WWW error: "));
  EXPECT_EQ(ReadFile(Cache("GameLink2_NativeAds.json")), cached);
}

TEST_F(CrossPromotionTest, AnEqualVersionLeavesEveryFileAlone) {
  ServeThreeApps(4);
  RunUntilShown<IconLinkHandler>();
  const std::string cached = ReadFile(Cache("icon_Ads.json"));
  // The time stamp reveals a rewrite even if the same bytes were written again.
  const auto stamp = fs::last_write_time(Cache("IconAds_0.png"));
  // Same version, other content: not new, so neither the list nor the icons change.
  CrossPromoHandler::ForgetRun();
  server.Serve("/promo.json", Descriptor(4, {{"Other", server.Url("/other.png"), "com.x.other"}}),
               "application/json");
  auto& h = Panel<IconLinkHandler>();
  // One hit per run makes 2. The frames after it let the answer be handled, so that the checks
  // don't pass merely because nothing has happened yet.
  ASSERT_TRUE(test::PumpUntil(world, [&] { return server.Hits("/promo.json") == 2; }));
  world.RunFrames(5);
  EXPECT_EQ(ReadFile(Cache("icon_Ads.json")), cached);
  EXPECT_EQ(fs::last_write_time(Cache("IconAds_0.png")), stamp);
  EXPECT_EQ(ReadFile(Cache("IconAds_1.png")), blue);
  EXPECT_EQ(server.Hits("/other.png"), 0);
  // Two apps come from the cached version 4; the list served now has just one.
  EXPECT_EQ(h._currentDesc->AppsCount, 2);
}

TEST_F(CrossPromotionTest, ANewVersionWithFewerAppsDeletesTheSurplusAndRefetchesTheRest) {
  ServeThreeApps(1);
  RunUntilShown<GameLink3Handler>();
  ASSERT_TRUE(fs::exists(Cache("Gamelink3NativeAds_1.png")));
  CrossPromoHandler::ForgetRun();
  server.Serve("/promo.json", Descriptor(2, {{"Ram Race", server.Url("/ram.png"), "com.maker.ram"}}),
               "application/json");
  auto& h = Panel<GameLink3Handler>();
  // Shown again once the new list's only icon is in: index 0 is now Ram Race.
  ASSERT_TRUE(test::PumpUntil(world, [&] {
    // The index alone proves nothing, since 0 was a valid choice in version 1 too. There it meant
    // com.maker.goat, so the id shows that the new list is in use.
    return h._currentDesc && h._currentDesc->Version == 2 && h.randomNumberofApps == 0 &&
           h.id == "com.maker.ram";
  }));
  // The first hit was for index 1 of the old list, the second for index 0 of the new one. Index 0
  // already had a file, but with the other app's picture, so keeping it would pair the wrong icon
  // with the id.
  EXPECT_EQ(server.Hits("/ram.png"), 2) << "fetched again although a file was on disk";
  EXPECT_EQ(ReadFile(Cache("Gamelink3NativeAds_0.png")), blue);
  EXPECT_FALSE(fs::exists(Cache("Gamelink3NativeAds_1.png")));
}

TEST_F(CrossPromotionTest, AnUnparseableCacheCountsAsNoneAndIsReplacedByADownload) {
  // The text breaks off inside the list, and its version 3 is higher than the served 1. If that
  // number were believed, the download would not count as new and the cache would stay broken.
  WriteFile(Cache("Marrowby_SelfCrossPromo.json"), "{\"Version\": 3, \"AppsList-Android\": [");
  ServeThreeApps(1);
  LogCapture log;
  auto& h = RunUntilShown<SelfCrossPromotionHandler>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SelfCrossPromo: Json parse error"));
  EXPECT_EQ(h._currentDesc->Version, 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Cache("Marrowby_SelfCrossPromo.json")))["Version"], 1);
}

TEST_F(CrossPromotionTest, AnEmptyListShowsNothingAndAddsNoListener) {
  server.Serve("/promo.json", Descriptor(1, {}), "application/json");
  auto& h = Panel<NativeAdsHandler>();
  // An empty list gives no visible sign to wait for, so the arrival of the cached descriptor
  // serves as one.
  ASSERT_TRUE(test::PumpUntil(world, [&] { return fs::exists(Cache("Marrowby_NativeAds.json")); }));
  world.RunFrames(3);
  EXPECT_FALSE(h.PromoImage->gameObject().activeSelf());
  EXPECT_FALSE(h.closeButton->activeSelf());
  EXPECT_EQ(h.PlayBtn->onClick.listenerCount(), 0);
}

// Every hostile answer ends within its time-out, is one error line, and leaves what was
// stored before exactly as it was.
TEST_F(CrossPromotionTest, HostileDescriptorServersChangeNothingStored) {
  ServeThreeApps(1);
  RunUntilShown<NativeAdsHandler>();
  const fs::path cache = data.path() / "cache";
  // Maps each file name to its content, so one comparison notices added, removed and altered files
  // alike.
  const auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(cache)) files[e.path().filename()] = ReadFile(e.path());
    return files;
  };
  const auto before = snapshot();
  // Version 9 is above the cached 1, so an accepted answer would replace the cache. An unchanged
  // cache then means refusal, not just an old version.
  const std::string newer = Descriptor(9, {{"Bad", server.Url("/goat.png"), "com.bad.app"}});
  server.Stall("/stall");
  server.Trickle("/trickle", "application/json");
  server.Flood("/flood", "application/json");
  // Trailing spaces keep the JSON valid, so the 102400 extra bytes are the reason for refusal.
  server.Serve("/huge", newer + std::string(100u << 10, ' '), "application/json");
  server.Truncate("/truncated", newer.substr(0, 10), newer.size(), "application/json");
  server.Serve("/html", newer, "text/html");
  // Keys are written in sorted order, so the text ends in "Version":9} and losing three characters
  // leaves a key without a value.
  server.Serve("/invalid", newer.substr(0, newer.size() - 3), "application/json");
  // The 5000 opening and closing brackets balance, so the text is well-formed and must be refused
  // for what it holds.
  server.Serve("/deep", "{\"Version\": 9, \"AppsList-Android\": " + std::string(5000, '[') +
                           std::string(5000, ']') + "}", "application/json");
  // 1e400 is valid JSON grammar but beyond the range of a double, which ends near 1.8e308.
  server.Serve("/overflow", "{\"Version\": 1e400, \"AppsList-Android\": []}", "application/json");
  server.RedirectTo("/to-file", "file:///etc/passwd");
  // The target is a loopback address as well, so permission for loopback HTTP is not enough to let
  // the redirect through.
  server.RedirectTo("/to-other-host", "http://127.0.0.2:1/promo.json");
  struct Case {
    const char* path;
    const char* line;
  } cases[] = {
      {"/stall", "timed out"},
      {"/trickle", "timed out"},
      {"/flood", "larger than"},
      {"/huge", "larger than"},
      {"/truncated", "WWW error"},
      {"/html", "wrong content type (text/html)"},
      {"/invalid", "Error parsing downloaded descriptor file"},
      {"/deep", "Error parsing downloaded descriptor file"},
      {"/overflow", "Error parsing downloaded descriptor file"},
      {"/to-file", "another scheme"},
      {"/to-other-host", "redirect was refused"},
  };
  for (const Case& c : cases) {
    CrossPromoHandler::ForgetRun();
    LogCapture log;
    auto& h = Panel<NativeAdsHandler>(c.path);
    ASSERT_TRUE(test::PumpUntil(world, [&] { return log.Count(LogLevel::Error) > 0; }, 10))
        << c.path;
    world.RunFrames(3);
    // Warnings are added to the errors so that a second message at either level fails the case.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1u) << c.path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.path << ": " << log.Lines()[0].text;
    EXPECT_EQ(snapshot(), before) << c.path;
    EXPECT_EQ(h._currentDesc->Version, 1) << c.path;
    // Panels of earlier cases stay in the same world, so each is switched off before the next one
    // starts.
    h.gameObject().SetActive(false);
  }
}

TEST_F(CrossPromotionTest, HostileIconsAreNeverStored) {
  const std::string bomb = PngBytes(1024, 1024, 0x00ff00ff, data.path());
  // One flat colour compresses well: 1024 x 1024 pixels at four bytes each decode to 4 MiB from
  // under 64 KiB. The size of the download therefore says little, and the pixel count has to be
  // checked.
  ASSERT_LT(bomb.size(), 64u << 10) << "small on the wire, four megabytes once decoded";
  std::string badCrc = red;
  // XOR with a non-zero value is sure to change the byte. The length stays the same and the
  // signature at the front is untouched, so the damage shows only on a closer look.
  badCrc[badCrc.size() / 2] ^= 0x55;
  server.Serve("/html-icon", "<html>not an icon</html>", "image/png");
  server.Serve("/bomb", bomb, "image/png");
  server.Serve("/damaged", badCrc, "image/png");
  server.Serve("/typed", red, "text/html");
  server.Flood("/endless", "image/png");
  server.RedirectTo("/icon-to-file", "file:///etc/passwd");
  const char* icons[] = {"/html-icon", "/bomb", "/damaged", "/typed", "/endless", "/icon-to-file"};
  std::vector<App> apps;
  for (int i = 0; i < 6; ++i) apps.push_back({"App", server.Url(icons[i]), "com.x.a" + std::to_string(i)});
  server.Serve("/promo.json", Descriptor(1, apps), "application/json");
  LogCapture log;
  auto& h = Panel<NativeAdsHandler>();
  // The close button appears even though no icon could be stored, so it can mark the end of all
  // six attempts.
  ASSERT_TRUE(test::PumpUntil(world, [&] { return h.closeButton->activeSelf(); }));
  EXPECT_EQ(log.Count(LogLevel::Error), 7u) << "six icons, and the chosen one has none to show";
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(fs::exists(Cache("NativeAds_" + std::to_string(i) + ".png"))) << icons[i];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failded to load image " + std::to_string(i)))
        << icons[i];
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "more pixels than allowed"));
  EXPECT_FALSE(h.PromoImage->sprite);
}

}  // namespace
}  // namespace hs
