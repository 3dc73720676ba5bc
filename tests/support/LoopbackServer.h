#pragma once
// A real HTTP server on 127.0.0.1 whose answers a test sets path by path, including the ways
// a broken or hostile server misbehaves.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace hs::test {

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer() {
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        const auto it = routes_.find(req.path);
        if (it != routes_.end()) handler = it->second;
      }
      if (handler) {
        handler(req, res);
      } else {
        res.status = 404;
      }
    };
    server_.Get(R"(/.*)", dispatch);
    server_.Post(R"(/.*)", dispatch);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the accept loop runs is lost and the loop then runs forever, so a test
    // that ends quickly would hang in the join: the server is handed over only once it runs.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
  }
  void Serve(const std::string& path, std::string body, std::string type) {
    Route(path, [body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                               httplib::Response& res) {
      res.set_content(body, type);
    });
  }
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

  // --- misbehaviour ------------------------------------------------------------------------
  // Accepts the request and never answers (until the server goes).
  void Stall(const std::string& path) {
    Route(path, [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(releaseMutex_);
      released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
      res.status = 503;
    });
  }
  // A byte now and then, for far longer than any time-out.
  void Trickle(const std::string& path, std::string type) {
    Route(path, [this, type](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 400 && !Released(); ++i) {
          if (!sink.write("{", 1)) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        sink.done();
        return true;
      });
    });
  }
  // An endless body without a length.
  void Flood(const std::string& path, std::string type) {
    Route(path, [this, type](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(64u << 10, ' ');
        while (!Released()) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
        }
        sink.done();
        return true;
      });
    });
  }
  // Promises `length` bytes, sends `sent` and hangs up.
  void Truncate(const std::string& path, std::string sent, size_t length, std::string type) {
    Route(path, [sent, length, type](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(length, type, [sent](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) sink.write(sent.data(), sent.size());
        return false;  // drops the connection
      });
    });
  }
  void RedirectTo(const std::string& path, std::string target) {
    Route(path, [target](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(target);
    });
  }
  void Release() {
    std::lock_guard lock(releaseMutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  bool Released() {
    std::lock_guard lock(releaseMutex_);
    return release_;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::map<std::string, int> hits_;
  std::mutex releaseMutex_;
  std::condition_variable released_;
  bool release_ = false;
};

}  // namespace hs::test
