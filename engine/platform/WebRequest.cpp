/*
 * Carries an HTTP request to a worker and its answer back to the main thread. Get and Post pack
 * their arguments into a Plan; Start checks it and queues Perform, which drives libcurl without
 * touching the WebRequest and fills a Result. The completion passes that Result to Finish, which
 * publishes it and calls the callback. A Plan that fails the checks skips the worker but still
 * ends in Finish, through Workers::Post.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stop_token>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Printable.h"
#include "engine/platform/Workers.h"

namespace hs {

struct WebRequest::Plan {
  std::string url;
  bool post = false;
  std::string postBody;
  std::string contentType;
  WebRequestOptions options;
};

namespace {

constexpr size_t kMaxUrlLength = 8192;

// Start calls this before queuing the task, so curl_easy_init never has to do the global set-up
// implicitly from several workers at once.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasHttpScheme(std::string_view url) {
  const auto lower = [](std::string_view s, size_t n) {
    std::string out(s.substr(0, n));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  return lower(url, 7) == "http://" || lower(url, 8) == "https://";
}

// Null when curl may be given `url`; otherwise why not.
const char* UrlProblem(std::string_view url) {
  if (url.empty()) return "the URL is empty";
  if (url.size() > kMaxUrlLength) return "the URL is too long";
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f) return "the URL has a space, control or non-ASCII character";
  }
  if (!HasHttpScheme(url)) return "only http and https URLs are fetched";
  return nullptr;
}

const char* HeaderProblem(const std::vector<std::string>& headers) {
  for (const std::string& h : headers) {
    if (h.find_first_of("\r\n") != std::string::npos || h.find(':') == std::string::npos) {
      return "a request header is malformed";
    }
  }
  return nullptr;
}

struct Transfer {
  std::vector<uint8_t> body;
  size_t cap = 0;
  bool overCap = false;
  std::stop_token stop;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never grows past cap: with cap 10 and 8 bytes held, 2
  // more fit and 3 abort.
  if (t.body.size() + n > t.cap) {
    t.overCap = true;
    return 0;  // makes curl abort the transfer
  }
  t.body.insert(t.body.end(), data, data + n);
  return n;
}

// A non-zero return makes curl abort. curl calls this repeatedly even while no data moves, which
// lets a closing World end a stalled transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

// At least 1, because curl reads a time-out of 0 as its own default; 0.0004 s would otherwise
// truncate to 0.
long Millis(float seconds) {
  return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

WebRequest::Result Perform(const WebRequest::Plan& plan, std::stop_token stop) {
  WebRequest::Result result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "the HTTP client could not start";
    return result;
  }
  Transfer transfer{{}, plan.options.maxBodyBytes, false, std::move(stop)};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const std::string& h : plan.options.headers) headers = curl_slist_append(headers, h.c_str());
  if (plan.post) {
    headers = curl_slist_append(headers, ("Content-Type: " + plan.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so plan must outlive curl_easy_perform; the
    // explicit size lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, plan.postBody.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(plan.postBody.size()));
  }
  curl_easy_setopt(curl, CURLOPT_URL, plan.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // UrlProblem sees only the first URL; this holds redirect targets to the same schemes.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(plan.options.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(plan.options.connectTimeoutSeconds));
  // Ends the transfer early when the server announces a longer body; OnBody catches one sent
  // without a length.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(plan.options.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hornstorm");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  // The cap is tested first because OnBody's abort also surfaces as a curl write error, which
  // would hide the real reason.
  if (transfer.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    result.error = fmt::format("the response is larger than {} bytes", plan.options.maxBodyBytes);
  } else if (rc != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  } else if (result.status < 200 || result.status > 299) {
    result.error = fmt::format("HTTP {}", result.status);
  }
  if (!transfer.overCap) result.body = std::move(transfer.body);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options,
                                            Callback onDone) {
  return Start(Plan{std::move(url), false, {}, {}, std::move(options)}, std::move(onDone));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType, WebRequestOptions options,
                                             Callback onDone) {
  return Start(
      Plan{std::move(url), true, std::move(body), std::move(contentType), std::move(options)},
      std::move(onDone));
}

std::shared_ptr<WebRequest> WebRequest::Start(Plan plan, Callback onDone) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = plan.url;
  request->onDone_ = std::move(onDone);
  Workers& workers = World::Current().GetSystem<Workers>();
  const char* problem = UrlProblem(plan.url);
  if (!problem) problem = HeaderProblem(plan.options.headers);
  if (!problem && plan.contentType.find_first_of("\r\n") != std::string::npos) {
    problem = "the content type is malformed";
  }
  if (problem) {
    // Answered like any other failure, on a later frame, so callers have one path.
    workers.Post([request, problem] { request->Finish({0, {}, problem}); });
    return request;
  }
  InitCurlOnce();
  // Copies of a std::function copy its captures, so both lambdas reach the Result through a shared
  // pointer; the worker has finished writing before the completion is queued. The completion also
  // holds the request, which keeps it alive if the caller drops its pointer.
  auto result = std::make_shared<Result>();
  workers.Run([plan = std::move(plan),
               result](std::stop_token stop) { *result = Perform(plan, std::move(stop)); },
              [request, result] { request->Finish(std::move(*result)); });
  return request;
}

void WebRequest::Finish(Result result) {
  status_ = result.status;
  body_ = std::move(result.body);
  error_ = std::move(result.error);
  done_ = true;
  if (!error_.empty()) {
    Log::Warning("Web request to {} failed: {}", Printable(url_), error_);
  }
  // Emptying onDone_ first releases the callback's captures after the call, including a shared
  // pointer to this request, which would otherwise keep itself alive.
  if (onDone_) std::exchange(onDone_, {})(*this);
}

}  // namespace hs
