#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/Workers.h"
#include "tests/engine/platform/Pump.h"
#include "tests/support/TestSupport.h"

namespace hs {
namespace {

// A real HTTP server on 127.0.0.1 with the answers the tests need.
class LocalServer {
 public:
  // The handlers run on the server's own threads, so whatever they share with the test is either
  // guarded by mutex_ or atomic.
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 3 MiB is above the 1 MiB cap that one test sets, yet within the default cap.
      res.set_content(std::string(3u << 20, 'x'), "application/octet-stream");
    });
    // No Content-Length: the cap must hold while the body streams in.
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t, httplib::DataSink& sink) {
                                         const std::string chunk(64u << 10, 'y');
                                         // 64 chunks of 64 KiB make 4 MiB, well past the 1 MiB
                                         // cap. A client that hangs up at the cap makes write()
                                         // fail, which ends the loop early.
                                         for (int i = 0; i < 64; ++i) {
                                           if (!sink.write(chunk.data(), chunk.size())) break;
                                         }
                                         sink.done();
                                         return true;
                                       });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Set before the wait, so a test can tell that its request is in flight while the answer is
      // still held back.
      slowArrived_ = true;
      std::unique_lock lock(mutex_);
      // The predicate covers a release that came before the request as well as a spurious wake-up.
      // The 20 seconds bound the wait if no release comes.
      released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get(R"(/r/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // The map is also written from the test thread by Redirect().
      std::lock_guard lock(mutex_);
      const auto it = redirects_.find(req.matches[1]);
      // The cast to void lets a handler without a result set the status and leave in one
      // statement.
      if (it == redirects_.end()) return void(res.status = 404);
      res.set_redirect(it->second);
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Type and body come back joined by a bar, so one comparison checks both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // The system picks a free port, so parallel runs don't collide. It is known before the thread
    // starts, so Url() needs no lock for it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the accept loop runs is lost and the loop then runs forever, so a test
    // that ends quickly would hang in the join: the server is handed over only once it runs.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    // A handler still waiting in /slow would hold up the join below for as long as 20 seconds, so
    // it is released first.
    ReleaseSlow();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // /r/<name> answers with a redirect to `target` (a path here, or a whole URL).
  void Redirect(const std::string& name, const std::string& target) {
    std::lock_guard lock(mutex_);
    redirects_[name] = target.starts_with("/") ? Url(target) : target;
  }
  bool slowArrived() const { return slowArrived_; }
  // The release is permanent: any later request to /slow is answered at once.
  void ReleaseSlow() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  // Atomic because the handler sets it without holding the mutex.
  std::atomic<bool> slowArrived_{false};
  std::map<std::string, std::string> redirects_;
};

class WebRequestTest : public test::WorldTest {
 protected:
  WebRequestTest() {
    Log::SetConsoleLevel(LogLevel::Error);
    // The permission belongs to the whole process, not to one request, so the destructor withdraws
    // it.
    WebRequest::AllowLoopbackHttp(true);
  }
  ~WebRequestTest() override {
    WebRequest::AllowLoopbackHttp(false);
    Log::SetConsoleLevel(LogLevel::Info);
  }

  // Stepping is essential here: a request becomes done only when a frame delivers its completion,
  // so sleeping alone would run into the limit.
  bool Finish(const std::shared_ptr<WebRequest>& r) {
    return test::PumpUntil(world, [&] { return r->isDone(); });
  }

  LocalServer server;
  // Refers into the base class's world, which is constructed before this member.
  Workers& workers = world.GetSystem<Workers>();
};

TEST_F(WebRequestTest, AnAnswerIsDeliveredOnTheMainThreadInAFrame) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id calledOn;
  int calls = 0;
  const auto request = WebRequest::Get(server.Url("/hello"), {}, [&](const WebRequest& r) {
    calledOn = std::this_thread::get_id();
    ++calls;
    // The request already counts as done inside its own callback.
    EXPECT_TRUE(r.isDone());
  });
  // The transfer ends on a worker; only the completion is left, and it waits for a frame.
  ASSERT_TRUE(test::WaitFor([&] { return workers.busy() == 0 && workers.undelivered() == 1; }));
  EXPECT_FALSE(request->isDone());
  // A single step has to be enough, since the completion is already queued.
  world.Step(world.frameTime);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->statusCode(), 200);
  EXPECT_EQ(request->text(), "hello world");
  EXPECT_TRUE(request->error().empty());
}

TEST_F(WebRequestTest, FailuresCarryTheirStatusAndReason) {
  LogCapture log;
  WebRequestOptions small;
  // 1 << 20 is 1048576, the number expected in the error text below.
  small.maxBodyBytes = 1u << 20;
  WebRequestOptions impatient;
  // Far shorter than the 20 seconds /slow may hold its answer, so the client gives up first.
  impatient.timeoutSeconds = 0.3f;
  // The status is kept even when the request fails: an oversized body still reports 200 and a
  // refused redirect 302. It is 0 where no response came, as with a timeout or an address refused
  // before sending.
  struct Case {
    std::string url;
    WebRequestOptions options;
    long status;
    std::string errorFragment;
  } cases[] = {
      {server.Url("/missing"), {}, 404, "HTTP 404"},
      {server.Url("/big"), small, 200, "larger than 1048576 bytes"},
      {server.Url("/stream"), small, 200, "larger than 1048576 bytes"},
      {server.Url("/slow"), impatient, 0, "timed out"},
      {server.Url("/to-file"), {}, 302, "file"},
      {"ftp://127.0.0.1/file", {}, 0, "only https"},
      {"file:///etc/passwd", {}, 0, "only https"},
      {"http://127.0.0.1/a b", {}, 0, "space"},
  };
  for (const Case& c : cases) {
    const auto request = WebRequest::Get(c.url, c.options);
    ASSERT_TRUE(Finish(request)) << c.url;
    EXPECT_FALSE(request->succeeded()) << c.url;
    EXPECT_FALSE(request->error().empty()) << c.url;
    EXPECT_NE(request->error().find(c.errorFragment), std::string::npos)
        << c.url << ": " << request->error();
    EXPECT_EQ(request->statusCode(), c.status) << c.url;
    // The log has to carry the same reason that the caller gets from error().
    EXPECT_TRUE(log.Contains(LogLevel::Warning, request->error())) << c.url;
  }
  // The same address that failed under the small cap, now with default options.
  const auto big = WebRequest::Get(server.Url("/big"));
  ASSERT_TRUE(Finish(big));
  EXPECT_TRUE(big->succeeded()) << "3 MiB is within the default cap: " << big->error();
  EXPECT_EQ(big->body().size(), 3u << 20);
}

TEST_F(WebRequestTest, OnlyHttpsLeavesTheMachineAndRedirectsKeepToTheRules) {
  server.Redirect("hop", "/hello");
  // This name redirects to itself, so only the limit on redirects can end the request.
  server.Redirect("loop", "/r/loop");
  server.Redirect("to-other-host", "http://127.0.0.2:1/hello");
  // Even a change from http to https is refused within a redirect chain.
  server.Redirect("to-https", "https://127.0.0.1:1/hello");
  const auto hop = WebRequest::Get(server.Url("/r/hop"));
  ASSERT_TRUE(Finish(hop));
  EXPECT_EQ(hop->text(), "hello world") << "a redirect on the same terms is followed";
  struct Case {
    std::string url, errorFragment;
  } cases[] = {
      {server.Url("/r/loop"), "more than 3 redirects"},
      {server.Url("/r/to-other-host"), "plain http is refused"},
      {server.Url("/r/to-https"), "another scheme"},
      {"http://127.0.0.1@example.com/", "user name"},
      {"http://localhost:" + std::to_string(server.port()) + "/hello", "plain http is refused"},
      {"https://example.com/", "127.0.0.1 only"},  // every test program is fenced in
  };
  for (const Case& c : cases) {
    const auto request = WebRequest::Get(c.url);
    ASSERT_TRUE(Finish(request)) << c.url;
    EXPECT_NE(request->error().find(c.errorFragment), std::string::npos)
        << c.url << ": " << request->error();
  }
  // UrlRefusal() gives the reason as text, or an empty string for an acceptable address, so the
  // rules can be checked without a transfer. With the permission withdrawn, the server's own
  // address is refused, while https stays acceptable.
  WebRequest::AllowLoopbackHttp(false);
  EXPECT_NE(WebRequest::UrlRefusal(server.Url("/hello")).find("plain http"), std::string::npos);
  EXPECT_EQ(WebRequest::UrlRefusal("https://127.0.0.1/x"), "");
}

TEST_F(WebRequestTest, AnAnswerOfAnotherTypeIsRefusedUnread) {
  WebRequestOptions json;
  // /hello answers with text/plain, which isn't on this list.
  json.acceptedContentTypes = {"application/json"};
  const auto refused = WebRequest::Get(server.Url("/hello"), json);
  ASSERT_TRUE(Finish(refused));
  EXPECT_NE(refused->error().find("wrong content type (text/plain)"), std::string::npos)
      << refused->error();
  // The rejected content must not reach the caller, even though the server did send some.
  EXPECT_TRUE(refused->body().empty());
  // The odd capitals show that types are compared without regard to case.
  json.acceptedContentTypes = {"Text/Plain"};
  const auto accepted = WebRequest::Get(server.Url("/hello"), json);
  ASSERT_TRUE(Finish(accepted));
  EXPECT_TRUE(accepted->succeeded()) << accepted->error();
}

TEST_F(WebRequestTest, PostSendsTheBodyAndItsType) {
  const auto request =
      WebRequest::Post(server.Url("/echo"), R"({"event":"level_start"})", "application/json");
  ASSERT_TRUE(Finish(request));
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), R"(application/json|{"event":"level_start"})");

  WebRequestOptions forged;
  // A line break inside a header value would start a second header on the wire, so the whole
  // request is refused and the error names the header.
  forged.headers = {"X-Game: 1\r\nX-Injected: 1"};
  const auto refused = WebRequest::Post(server.Url("/echo"), "{}", "application/json", forged);
  ASSERT_TRUE(Finish(refused));
  EXPECT_NE(refused->error().find("header"), std::string::npos);
}

// A routine polls the request once a frame, the way game code waits for a download.
class Downloader : public Component {
 public:
  std::string url, text;
  bool finished = false;
  // The request is made when the routine runs, so url has to be filled in before Start.
  void Start() override { StartRoutine(Fetch()); }
  Routine Fetch() {
    // The routine's frame holds this shared pointer across every wait, which keeps the request
    // alive until its text is copied out.
    const auto request = WebRequest::Get(url);
    while (!request->isDone()) co_await StaticWaits::frame;
    text = request->text();
    finished = true;
  }
};

TEST_F(WebRequestTest, ARoutineCanWaitForARequest) {
  auto& d = CreateGameObject("downloader").AddComponent<Downloader>();
  // Set after AddComponent has returned, so the test relies on Start running no earlier than the
  // next world step.
  d.url = server.Url("/hello");
  ASSERT_TRUE(test::PumpUntil(world, [&] { return d.finished; }));
  EXPECT_EQ(d.text, "hello world");
}

TEST_F(WebRequestTest, AClosingWorldAbandonsItsTransfers) {
  // Declared outside the inner scope because the callback refers to it and might outlive the
  // closing world.
  bool answered = false;
  {
    World closing;
    const auto request =
        WebRequest::Get(server.Url("/slow"), {}, [&](const WebRequest&) { answered = true; });
    // Without this wait the world could close before the transfer had begun, and the test would
    // prove nothing about one in flight.
    ASSERT_TRUE(test::WaitFor([&] { return server.slowArrived(); }));
  }
  server.ReleaseSlow();
  // The late answer is now free to arrive, and these frames of the surviving world would deliver a
  // completion that had strayed into it.
  world.RunFrames(3);
  EXPECT_FALSE(answered);
}

TEST_F(WebRequestTest, RunOnWorkerHandsItsResultBackToTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workedOn, doneOn;
  int value = 0;
  // What the first function returns on the worker becomes the argument of the second on the main
  // thread.
  RunOnWorker(
      [&] {
        workedOn = std::this_thread::get_id();
        return 6 * 7;
      },
      [&](int v) {
        doneOn = std::this_thread::get_id();
        value = v;
      });
  bool plainDone = false;
  // A task without a result takes a completion without an argument.
  RunOnWorker([] {}, [&] { plainDone = true; });
  // Both flags are written by completions, which run on this thread during a step, so they need no
  // lock.
  ASSERT_TRUE(test::PumpUntil(world, [&] { return value != 0 && plainDone; }));
  EXPECT_EQ(value, 42);
  EXPECT_NE(workedOn, mainThread);
  EXPECT_EQ(doneOn, mainThread);
}

TEST_F(WebRequestTest, AThrowingTaskIsLoggedAndItsCompletionDropped) {
  LogCapture log;
  bool done = false;
  RunOnWorker([] { throw std::runtime_error("bad icon"); }, [&] { done = true; });
  // The completion is expected never to run, so the end of the task has to be read from the
  // workers' counters instead.
  ASSERT_TRUE(test::PumpUntil(world, [&] { return workers.busy() + workers.undelivered() == 0; }));
  EXPECT_FALSE(done);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad icon"));
}

TEST_F(WebRequestTest, AClosingWorldCutsAWaitingTaskShort) {
  // Were the wait not cut short, leaving the scope would join a worker asleep for an hour.
  std::atomic<int> slept{-1};
  std::atomic<bool> started{false};
  {
    World closing;
    // The result tells three outcomes apart: 1 for a full sleep, 0 for one cut short, and the
    // initial -1 if the task never got that far.
    closing.GetSystem<Workers>().Run([&](std::stop_token stop) {
      started = true;
      slept = SleepUnlessStopped(stop, 3600.0f) ? 1 : 0;
    });
    // The world must not close until the task is running, or the sleep might never be entered.
    ASSERT_TRUE(test::WaitFor([&] { return started.load(); }));
  }
  EXPECT_EQ(slept, 0);
  // The opposite case: nobody requests a stop, so the short sleep runs its full length and reports
  // true.
  std::stop_source neverStopped;
  EXPECT_TRUE(SleepUnlessStopped(neverStopped.get_token(), 0.01f));
}

TEST_F(WebRequestTest, PingMeasuresAListeningHost) {
  const auto ping = Ping::Send("127.0.0.1:" + std::to_string(server.port()));
  // No frame has run since Send(), so the ping is still open however quickly the host answered,
  // and its time reads -1.
  EXPECT_FALSE(ping->isDone());
  EXPECT_EQ(ping->time(), -1);
  ASSERT_TRUE(test::PumpUntil(world, [&] { return ping->isDone(); }));
  // Zero is a valid measurement on loopback; only -1 means no answer.
  EXPECT_GE(ping->time(), 0);
}

// A host that never completes a handshake: a listener whose one-place queue is already full
// drops every further connection attempt unanswered.
class SilentHost {
 public:
  // The port is left at zero for the system to choose and is read back with getsockname().
  SilentHost() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(listener_, reinterpret_cast<sockaddr*>(&a), len);
    // On Linux a backlog of 0 still leaves room for one finished connection, and nothing here
    // accepts it.
    listen(listener_, 0);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 2; ++i) {
      // Non-blocking, because the second filler may find the queue full and its connect() would
      // otherwise hang the constructor.
      const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      connect(c, reinterpret_cast<sockaddr*>(&a), len);
      fillers_.push_back(c);
    }
    // Writable means the first connection is complete and holds the only place. Returning earlier
    // would let a ping slip into the queue and be answered.
    pollfd first{fillers_[0], POLLOUT, 0};
    poll(&first, 1, 5000);
  }
  ~SilentHost() {
    for (int c : fillers_) close(c);
    close(listener_);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST_F(WebRequestTest, MalformedOrSilentAddressesFinishUnanswered) {
  LogCapture log;
  const SilentHost silent;
  const std::string addresses[] = {"bad host;rm", "[::1", "127.0.0.1:99999",
                                   "-x.example",  "",     silent.address()};
  for (const std::string& a : addresses) {
    // The short limit matters for the silent host, which gives neither an answer nor an error.
    const auto ping = Ping::Send(a, 0.2f);
    ASSERT_TRUE(test::PumpUntil(world, [&] { return ping->isDone(); })) << a;
    EXPECT_EQ(ping->time(), -1) << a;
  }
  // Six addresses but five warnings: each malformed one is reported, while a well-formed host that
  // stays silent is an ordinary result and logs nothing.
  EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
}

TEST(ReachabilityTest, AnOverrideStandsInForTheInterfaces) {
  Network::SetReachabilityOverride(false);
  EXPECT_FALSE(Network::IsReachable());
  Network::SetReachabilityOverride(true);
  EXPECT_TRUE(Network::IsReachable());
  // An empty value lifts the override, which would otherwise carry over into later tests in the
  // same process.
  Network::SetReachabilityOverride(std::nullopt);
}

}  // namespace
}  // namespace hs
