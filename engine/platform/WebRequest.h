#pragma once
// HTTP GET and POST through libcurl on a worker thread; the answer arrives on the main thread
// in EarlyFrame (see Workers.h). Only http and https, on the first request and on redirects.
//
//   auto request = WebRequest::Get(url);
//   while (!request->isDone()) co_await StaticWaits::frame;
//   if (request->succeeded()) Use(request->body());
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hs {

struct WebRequestOptions {
  float timeoutSeconds = 15;         // the whole transfer
  float connectTimeoutSeconds = 5;   // reaching the server
  size_t maxBodyBytes = 8u << 20;    // a longer body fails the request
  std::vector<std::string> headers;  // "Name: value"
};

class WebRequest {
 public:
  using Callback = std::function<void(const WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {},
                                         Callback onDone = {});
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = "application/json",
                                          WebRequestOptions options = {}, Callback onDone = {});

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

  // --- internal: what a worker is given and what it fills in for the main thread ---------
  struct Plan;
  struct Result {
    long status = 0;
    std::vector<uint8_t> body;
    std::string error;
  };

 private:
  static std::shared_ptr<WebRequest> Start(Plan plan, Callback onDone);
  void Finish(Result result);

  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::vector<uint8_t> body_;
  std::string error_;
  Callback onDone_;
};

}  // namespace hs
