/*
 * Feeds links to Application::OpenURL while a recorder program stands in for the system's link
 * opener, then checks what that program was given. The recorder leaves one line per run in a file
 * inside a temporary directory, and Records() turns those lines back into a parent process id and
 * arguments. Open() joins the two: it makes the call, waits for a new line and returns it, or
 * returns nothing when the link was refused. The opener runs as a separate process, so its record
 * may appear only after OpenURL has returned.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/engine/platform/Pump.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// The prefix expected for an accepted market link, with the encoded id appended. It is a plain
// char pointer, so the table rows need a std::string literal on the right for + to join the two.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

// One run of the opener, as read back from one line of the record file.
struct Spawned {
  long parent = 0;
  std::vector<std::string> args;
};

// Two hex digits make one character, so "2d41" gives "-A". Writing the bound as i + 1 keeps an
// empty string from wrapping the unsigned size, and a lone last digit is dropped.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

class OpenUrlTest : public test::WorldTest {
 protected:
  OpenUrlTest() {
    record_ = dir_.path() / "opened.txt";
    // A child process gets its environment when it starts, so the path has to be set before a test
    // opens a link.
    setenv("HS_URL_RECORD", record_.c_str(), 1);
    Application::SetOpener(HS_URL_RECORDER);
  }
  ~OpenUrlTest() override {
    // The opener is a setting of the whole process and would outlive the fixture, so the usual one
    // is put back.
    Application::SetOpener("xdg-open");
    unsetenv("HS_URL_RECORD");
  }

  // A line holds the parent id, the argument count and then each argument in hex, separated by
  // spaces. Hex keeps spaces and line breaks inside an argument from being taken for separators.
  // The whole file is read again on each call.
  std::vector<Spawned> Records() const {
    std::vector<Spawned> out;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      std::stringstream split(line);
      for (std::string f; std::getline(split, f, ' ');) fields.push_back(f);
      // A line without both leading numbers is skipped, since the conversions below need them.
      if (fields.size() < 2) continue;
      Spawned s{std::stol(fields[0]), {}};
      // Splitting yields no field after a trailing space, so an empty last argument would vanish.
      // Padding up to the recorded count brings it back: "12 1 " becomes one empty argument.
      for (size_t i = 2; i < fields.size(); ++i) s.args.push_back(Unhex(fields[i]));
      while (s.args.size() < std::stoul(fields[1])) s.args.emplace_back();
      out.push_back(s);
    }
    return out;
  }

  // Opens `url` and returns what the opener received (nothing when it was refused).
  std::optional<Spawned> Open(std::string_view url) {
    // A new record is recognised by the count growing, so links have to be opened one at a time.
    const size_t before = Records().size();
    if (!Application::OpenURL(url)) return std::nullopt;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a timeout the size check below keeps back() off an empty list.
    EXPECT_TRUE(test::WaitFor([&] { return Records().size() > before; })) << "opener never ran";
    const auto records = Records();
    return records.size() > before ? std::optional(records.back()) : std::nullopt;
  }

  test::TempDir dir_;
  std::filesystem::path record_;
};

struct Case {
  std::string url;
  std::optional<std::string> opened;  // what the opener must receive; nullopt: refused
};

// Refused links come first, then accepted ones. An https link passes through unchanged except for
// a lower-case scheme. A market id is percent-encoded behind the store prefix, so
// "com.x&referrer=evil" becomes "com.x%26referrer%3Devil" and can't add a parameter. The s suffix
// on the \0 row keeps the text after the null character, which a plain literal would lose.
std::vector<Case> HostileTable() {
  using namespace std::string_literals;
  const std::string longPath(2100, 'a');
  // The raw link is only 720 characters long, but each quote becomes %22: 2100 characters of id
  // behind a prefix of 46. The length limit therefore has to be applied to the encoded result.
  const std::string quotes(700, '"');
  // The literal with \xbc is split before "ber" because b and e are hex digits and would be read
  // as part of the escape.
  return {
      {"", std::nullopt},
      {"-https://example.com", std::nullopt},
      {"--help", std::nullopt},
      {"xdg-open", std::nullopt},
      {"$(reboot)", std::nullopt},
      {"; rm -rf /", std::nullopt},
      {"http://example.com/", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"data:text/html,<script>alert(1)</script>", std::nullopt},
      {"ftp://example.com/", std::nullopt},
      {"https:/example.com", std::nullopt},
      {"https://", std::nullopt},
      {"https://-evil.example/", std::nullopt},
      {"https://user@example.com/", std::nullopt},
      {"https://example.com:abc/", std::nullopt},
      {"https://example.com:65536/", std::nullopt},
      {"https://example.com:99999/", std::nullopt},
      {"https://a..b/", std::nullopt},
      {"https://example..com:443/", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"https://example.com/\nrm -rf ~", std::nullopt},
      {"https://example.com/\r", std::nullopt},
      {"https://example.com/\t", std::nullopt},
      {"https://example.com/\x7f", std::nullopt},
      {"https://example.com/\0evil"s, std::nullopt},
      {"https://example.com/\"quoted\"", std::nullopt},
      {"https://example.com/'single'", std::nullopt},
      {"https://example.com/`id`", std::nullopt},
      {"https://example.com/|cat", std::nullopt},
      {"https://example.com/<x>", std::nullopt},
      {"https://example.com/a\\b", std::nullopt},
      {"https://example.com/{a}", std::nullopt},
      {"https://ex\xc3\xa4mple.com/", std::nullopt},
      {"https://example.com/\xc3\xbc", std::nullopt},
      {"https://example.com/%zz", std::nullopt},
      {"https://example.com/%4", std::nullopt},
      {"https://example.com/" + longPath, std::nullopt},
      {"market://details?id=", std::nullopt},
      {"market://search?q=bull", std::nullopt},
      {"market:details?id=com.x", std::nullopt},
      {"market://details?id=com.x\nhttps://evil.example", std::nullopt},
      {"market://details?id=a b", std::nullopt},
      {"market://details?id=" + quotes, std::nullopt},  // too long once encoded
      {"https://example.com/", "https://example.com/"},
      {"https://example.com/$(id)", "https://example.com/$(id)"},
      {"https://example.com/a;b&c=d", "https://example.com/a;b&c=d"},
      {"https://example.com/?q=(x)*!,+", "https://example.com/?q=(x)*!,+"},
      {"https://example.com:8443/x#frag", "https://example.com:8443/x#frag"},
      {"https://example.com:65535/", "https://example.com:65535/"},
      {"https://example.com/%41%42", "https://example.com/%41%42"},
      {"HTTPS://Example.com/Path", "https://Example.com/Path"},
      {"market://details?id=com.hornstorm.game", kStore + "com.hornstorm.game"s},
      {"market://details?id=com.x&referrer=evil", kStore + "com.x%26referrer%3Devil"s},
      {"market://details?id=$(reboot)", kStore + "%24%28reboot%29"s},
      {"market://details?id=`id`;ls|cat", kStore + "%60id%60%3Bls%7Ccat"s},
      {"market://details?id=--help", kStore + "--help"s},
      {"market://details?id=\xc3\xbc"
       "ber",
       kStore + "%C3%BCber"s},
      {"market://details?id='\"", kStore + "%27%22"s},
      {"market://details?id=%41", kStore + "%2541"s},
  };
}

TEST_F(OpenUrlTest, HostileLinksAreRefusedOrPassedAsExactlyOneArgument) {
  // Each refusal logs a warning, so the console is limited to errors, while the capture still
  // counts the warnings.
  Log::SetConsoleLevel(LogLevel::Error);
  LogCapture log;
  size_t accepted = 0, refused = 0;
  for (const Case& c : HostileTable()) {
    // PrintToString escapes control characters, so rows with line breaks or null characters stay
    // readable in a failure message.
    const std::string shown = testing::PrintToString(c.url);
    const size_t warnings = log.Count(LogLevel::Warning);
    const std::optional<Spawned> got = Open(c.url);
    if (!c.opened) {
      ++refused;
      EXPECT_FALSE(got) << shown << " was opened";
      // Comparing with the count taken before the call demands exactly one warning for this link.
      EXPECT_EQ(log.Count(LogLevel::Warning), warnings + 1) << shown << " refused silently";
      continue;
    }
    ++accepted;
    ASSERT_TRUE(got) << shown << " was refused";
    // The opener's parent is this process: no shell stood in between.
    EXPECT_EQ(got->parent, getpid()) << shown;
    // Characters such as ; and & must not split the link, nor may an option be added beside it.
    ASSERT_EQ(got->args.size(), 1u) << shown;
    EXPECT_EQ(got->args[0], *c.opened) << shown;
  }
  Log::SetConsoleLevel(LogLevel::Info);
  EXPECT_GE(refused + accepted, 40u);
  // Open() doesn't wait after a refusal, so a refused link that was started anyway shows up here
  // as a surplus record.
  EXPECT_EQ(Records().size(), accepted) << "every refused link stayed unopened";
}

TEST_F(OpenUrlTest, TheRateUsLinkOpensTheStorePageOfTheConfiguredPackage) {
  EXPECT_EQ(Application::identifier(), "com.hornstorm.game");
  Application::SetIdentifier("com.example.bulls");
  const auto got = Open("market://details?id=" + Application::identifier());
  // Restored before the assertions, since a failing ASSERT leaves the test at once and would leak
  // the example package into later tests.
  Application::SetIdentifier("com.hornstorm.game");
  ASSERT_TRUE(got);
  ASSERT_EQ(got->args.size(), 1u);
  EXPECT_EQ(got->args[0], std::string(kStore) + "com.example.bulls");
}

TEST_F(OpenUrlTest, AMissingOpenerIsAWarningNotACrash) {
  // The temporary directory is this test's own, so nothing by that name exists in it. The
  // fixture's destructor puts the usual opener back.
  Application::SetOpener((dir_.path() / "no-such-opener").string());
  LogCapture log;
  // This link is accepted in the table above, so false has to come from the failed start, which
  // the warning's text confirms.
  EXPECT_FALSE(Application::OpenURL("https://example.com/"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not start the link opener"));
}

}  // namespace
}  // namespace hs
