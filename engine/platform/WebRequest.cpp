#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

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
constexpr const char kLoopbackHost[] = "127.0.0.1";

std::atomic<bool> gLoopbackHttp{false};

// HORNSTORM_NETWORK=loopback fences a run (every test program sets it) to this machine.
bool LoopbackOnly() {
  static const bool fenced = [] {
    const char* v = std::getenv("HORNSTORM_NETWORK");
    return v && std::string_view(v) == "loopback";
  }();
  return fenced;
}

// Start calls this before queuing the task, so curl_easy_init never has to do the global set-up
// implicitly from several workers at once.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct UrlParts {
  std::string scheme, host;
  bool userInfo = false;
};

// curl's own parser, so the host checked is the host curl would connect to.
std::optional<UrlParts> Split(const std::string& url) {
  InitCurlOnce();
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<UrlParts> parts;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    parts.emplace();
    char* part = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) parts->scheme = Lower(part);
    curl_free(std::exchange(part, nullptr));
    if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) parts->host = Lower(part);
    curl_free(std::exchange(part, nullptr));
    for (CURLUPart p : {CURLUPART_USER, CURLUPART_PASSWORD}) {
      if (curl_url_get(u, p, &part, 0) == CURLUE_OK) parts->userInfo = true;
      curl_free(std::exchange(part, nullptr));
    }
  }
  curl_url_cleanup(u);
  return parts;
}

// Empty when curl may be given `url`; otherwise why not.
std::string Refusal(std::string_view url) {
  if (url.empty()) return "the URL is empty";
  if (url.size() > kMaxUrlLength) return "the URL is too long";
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f) return "the URL has a space, control or non-ASCII character";
  }
  const std::string lower = Lower(url.substr(0, 8));
  const bool https = lower.starts_with("https://");
  const bool http = lower.starts_with("http://");
  if (!https && !http) return "only https URLs are fetched";
  const std::optional<UrlParts> parts = Split(std::string(url));
  if (!parts || parts->host.empty()) return "the URL is malformed";
  if (parts->userInfo) return "the URL carries a user name or password";
  if (http && !(gLoopbackHttp && parts->host == kLoopbackHost)) {
    return "only https URLs are fetched (plain http is refused)";
  }
  if (LoopbackOnly() && parts->host != kLoopbackHost) {
    return "this run reaches 127.0.0.1 only (HORNSTORM_NETWORK=loopback)";
  }
  return {};
}

const char* HeaderProblem(const std::vector<std::string>& headers) {
  for (const std::string& h : headers) {
    if (h.find_first_of("\r\n") != std::string::npos || h.find(':') == std::string::npos) {
      return "a request header is malformed";
    }
  }
  return nullptr;
}

bool ContentTypeAccepted(CURL* curl, const std::vector<std::string>& accepted) {
  if (accepted.empty()) return true;
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  if (!type) return false;
  std::string media = Lower(type);
  media = media.substr(0, media.find(';'));
  while (!media.empty() && media.back() == ' ') media.pop_back();
  return std::any_of(accepted.begin(), accepted.end(),
                     [&](const std::string& a) { return Lower(a) == media; });
}

struct Transfer {
  CURL* curl = nullptr;
  const WebRequestOptions* options = nullptr;
  std::vector<uint8_t> body;
  bool overCap = false;
  bool wrongType = false;
  bool typeChecked = false;
  std::stop_token stop;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (!t.typeChecked) {
    // A redirect's own body is dropped unread; an answer of the wrong type is refused before
    // any of it is kept.
    t.typeChecked = true;
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status <= 299 &&
        !ContentTypeAccepted(t.curl, t.options->acceptedContentTypes)) {
      t.wrongType = true;
      return 0;
    }
  }
  if (t.body.size() + n > t.options->maxBodyBytes) {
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

std::string ContentTypeText(CURL* curl) {
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  return type ? Printable(type, 60) : std::string("none");
}

// One hop: the request to `url` as it stands, no redirect followed.
void PerformHop(CURL* curl, const std::string& url, Transfer& transfer, float secondsLeft,
                WebRequest::Result& result) {
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(secondsLeft));
  transfer.body.clear();
  transfer.typeChecked = false;
  const CURLcode rc = curl_easy_perform(curl);
  result.status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  const size_t cap = transfer.options->maxBodyBytes;
  if (transfer.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    result.error = fmt::format("the response is larger than {} bytes", cap);
  } else if (transfer.wrongType ||
             (rc == CURLE_OK && result.status >= 200 && result.status <= 299 &&
              !ContentTypeAccepted(curl, transfer.options->acceptedContentTypes))) {
    result.error = fmt::format("the response has the wrong content type ({})", ContentTypeText(curl));
  } else if (rc != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  } else if (result.status < 200 || result.status > 299) {
    result.error = fmt::format("HTTP {}", result.status);
  } else {
    result.error.clear();
  }
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
}

std::string SchemeOf(const std::string& url) {
  return Lower(url.substr(0, url.find(':')));
}

WebRequest::Result Perform(const WebRequest::Plan& plan, std::stop_token stop) {
  WebRequest::Result result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "the HTTP client could not start";
    return result;
  }
  Transfer transfer{curl, &plan.options, {}, false, false, false, std::move(stop)};
  curl_slist* headers = nullptr;
  for (const std::string& h : plan.options.headers) headers = curl_slist_append(headers, h.c_str());
  if (plan.post) {
    headers = curl_slist_append(headers, ("Content-Type: " + plan.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, plan.postBody.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(plan.postBody.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(plan.options.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(plan.options.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hornstorm");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(Millis(plan.options.timeoutSeconds));
  const std::string scheme = SchemeOf(plan.url);
  std::string url = plan.url;
  for (int hop = 0;; ++hop) {
    const float left = std::chrono::duration<float>(deadline - Clock::now()).count();
    if (left <= 0) {
      result.error = "the transfer timed out while following redirects";
      break;
    }
    PerformHop(curl, url, transfer, left, result);
    if (result.status < 300 || result.status > 399 || !result.error.starts_with("HTTP ")) break;
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    if (!location) break;  // a 3xx without a target stays an HTTP error
    const std::string target = location;
    if (plan.post) {
      result.error = fmt::format("HTTP {}: a post is not redirected", result.status);
    } else if (hop + 1 > WebRequest::kMaxRedirects) {
      result.error = fmt::format("more than {} redirects", WebRequest::kMaxRedirects);
    } else if (SchemeOf(target) != scheme) {
      result.error = fmt::format("a redirect to another scheme was refused ({})",
                                 Printable(target, 80));
    } else if (std::string why = Refusal(target); !why.empty()) {
      result.error = fmt::format("a redirect was refused ({}): {}", Printable(target, 80), why);
    } else {
      url = target;
      continue;
    }
    break;
  }
  if (!result.error.empty()) {
    transfer.body.clear();
  }
  result.body = std::move(transfer.body);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace

void WebRequest::AllowLoopbackHttp(bool allowed) {
  gLoopbackHttp = allowed;
}

bool WebRequest::loopbackHttpAllowed() {
  return gLoopbackHttp;
}

std::string WebRequest::UrlRefusal(std::string_view url) {
  return Refusal(url);
}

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

namespace {
std::string PlanProblem(const WebRequest::Plan& plan) {
  std::string problem = Refusal(plan.url);
  if (problem.empty() && HeaderProblem(plan.options.headers)) problem = "a request header is malformed";
  if (problem.empty() && plan.contentType.find_first_of("\r\n") != std::string::npos) {
    problem = "the content type is malformed";
  }
  return problem;
}
}  // namespace

WebRequest::Result WebRequest::PostNow(const std::string& url, const std::string& body,
                                       const std::string& contentType,
                                       const WebRequestOptions& options, std::stop_token stop) {
  const Plan plan{url, true, body, contentType, options};
  if (std::string problem = PlanProblem(plan); !problem.empty()) return {0, {}, problem};
  InitCurlOnce();
  return Perform(plan, std::move(stop));
}

std::shared_ptr<WebRequest> WebRequest::Start(Plan plan, Callback onDone) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = plan.url;
  request->onDone_ = std::move(onDone);
  const bool log = plan.options.logFailures;
  Workers& workers = World::Current().GetSystem<Workers>();
  if (std::string problem = PlanProblem(plan); !problem.empty()) {
    // Answered like any other failure, on a later frame, so callers have one path.
    workers.Post([request, problem, log] { request->Finish({0, {}, problem}, log); });
    return request;
  }
  InitCurlOnce();
  auto result = std::make_shared<Result>();
  workers.Run([plan = std::move(plan),
               result](std::stop_token stop) { *result = Perform(plan, std::move(stop)); },
              [request, result, log] { request->Finish(std::move(*result), log); });
  return request;
}

void WebRequest::Finish(Result result, bool log) {
  status_ = result.status;
  body_ = std::move(result.body);
  error_ = std::move(result.error);
  done_ = true;
  if (!error_.empty() && log) {
    Log::Warning("Web request to {} failed: {}", Printable(url_), error_);
  }
  if (onDone_) std::exchange(onDone_, {})(*this);
}

}  // namespace hs
