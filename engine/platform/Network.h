#pragma once
// Is there a network at all, and how quickly does a given host answer.
#include <memory>
#include <optional>
#include <string>

namespace hs {

// Round trip to a host, measured as the time a TCP connection takes to be answered (accepted
// or refused: either way the host replied). Runs on a worker; the result lands on the main
// thread like a web request's.
class Ping {
 public:
  static constexpr int kDefaultPort = 443;

  // `address` is "host", "host:port" or "[v6 address]:port". A malformed address finishes
  // unanswered (with a warning) on the next frame.
  static std::shared_ptr<const Ping> Send(std::string address, float timeoutSeconds = 2);

  const std::string& address() const { return address_; }
  bool isDone() const { return done_; }
  // Milliseconds; -1 until done and when nothing answered within the time-out.
  int time() const { return time_; }

 private:
  std::string address_;
  bool done_ = false;
  int time_ = -1;
};

namespace Network {
// True when some network interface other than loopback is up with an address.
bool IsReachable();
// Replaces what the interfaces say (a game without network, in tests); nullopt restores it.
void SetReachabilityOverride(std::optional<bool> reachable);
}  // namespace Network

}  // namespace hs
