#pragma once
// HTTP GET and POST through libcurl on a worker thread; the answer arrives on the main thread
// in EarlyFrame (see Workers.h).
//
//   auto request = WebRequest::Get(url);
//   while (!request->isDone()) co_await StaticWaits::frame;
//   if (request->succeeded()) Use(request->body());
//
// Every server is treated as hostile: each transfer has a connect and a total time-out and a
// cap on the body, and only https URLs are fetched. Plain http is refused, with one narrow
// exception for tests and local tooling: http to 127.0.0.1 while AllowLoopbackHttp(true).
// Redirects are followed by hand, at most kMaxRedirects, each target checked by the same rules
// and required to keep the first URL's scheme (so an https request never lands on http, and
// never on file:, ftp: or the like).
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

struct WebRequestOptions {
  float timeoutSeconds = 15;         // the whole transfer, redirects included
  float connectTimeoutSeconds = 5;   // reaching the server
  size_t maxBodyBytes = 8u << 20;    // a longer body fails the request
  std::vector<std::string> headers;  // "Name: value"
  // Media types a successful answer may have ("application/json"; parameters after ';' are
  // ignored, case too). Empty accepts any. Anything else fails the request unread.
  std::vector<std::string> acceptedContentTypes;
  // False leaves the warning for a failure to the caller, who logs its own line.
  bool logFailures = true;
};

class WebRequest {
 public:
  static constexpr int kMaxRedirects = 3;

  using Callback = std::function<void(const WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {},
                                         Callback onDone = {});
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = "application/json",
                                          WebRequestOptions options = {}, Callback onDone = {});

  // Plain http to 127.0.0.1 (any port) is fetched while this is on; off by default. For tests
  // and for trying the game against a server on the same machine.
  static void AllowLoopbackHttp(bool allowed);
  static bool loopbackHttpAllowed();
  // Empty when `url` may be fetched under the rules above, else why not.
  static std::string UrlRefusal(std::string_view url);

  const std::string& url() const { return url_; }
  // Set on the main thread when the answer is delivered; everything below is final then.
  bool isDone() const { return done_; }
  // Done, transferred and answered with a 2xx status.
  bool succeeded() const { return done_ && error_.empty(); }
  // The server's status; 0 when no answer arrived.
  long statusCode() const { return status_; }
  const std::vector<uint8_t>& body() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // Why it failed ("HTTP 404", a time-out, an over-long body, a refused URL); empty on success.
  const std::string& error() const { return error_; }

  struct Result {
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;
  };
  // The same transfer done on the calling thread, for code that already runs off the main
  // thread (the analytics sender). Never call it on the main thread. `stop` aborts it.
  static Result PostNow(const std::string& url, const std::string& body,
                        const std::string& contentType, const WebRequestOptions& options,
                        std::stop_token stop = {});

  // --- internal: what a worker is given ---------------------------------------------------
  struct Plan;

 private:
  static std::shared_ptr<WebRequest> Start(Plan plan, Callback onDone);
  void Finish(Result result, bool log);

  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::vector<uint8_t> body_;
  std::string error_;
  Callback onDone_;
};

}  // namespace hs
