/*
 * Times how long a TCP port takes to answer and reports whether a network interface is up.
 * Ping::Send parses the address on the calling thread, gives Measure to a worker and copies the
 * number into the Ping from the completion, so a Ping in use changes only on the main thread.
 * Measure resolves the name and tries its addresses in turn through Knock, which leaves the
 * waiting to Answered. The worker's stop token is passed all the way down.
 */
#include "engine/platform/Network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <stop_token>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Printable.h"
#include "engine/platform/Workers.h"

namespace hs {

namespace {

struct Endpoint {
  std::string host;
  std::string port;
};

// The parameter is unsigned because std::isalnum is undefined for negative values, which bytes
// from 0x80 up would be as a signed char.
bool IsHostChar(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '-' || c == ':';
}

// Tells the forms apart by bracket and colon count: "[::1]:8080" gives host "::1" and port 8080,
// while a bare "::1" has two colons and is taken whole as the host. A missing or empty port, as in
// "host:", becomes kDefaultPort.
std::optional<Endpoint> ParseAddress(const std::string& address) {
  Endpoint e;
  std::string_view portText;
  if (!address.empty() && address.front() == '[') {
    const size_t close = address.find(']');
    if (close == std::string::npos) return std::nullopt;
    e.host = address.substr(1, close - 1);
    const std::string_view rest = std::string_view(address).substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) portText = rest.substr(1);
  } else if (std::count(address.begin(), address.end(), ':') == 1) {
    const size_t colon = address.find(':');
    e.host = address.substr(0, colon);
    portText = std::string_view(address).substr(colon + 1);
  } else {
    e.host = address;
  }
  if (e.host.empty() || e.host.size() > 253 || e.host.front() == '-' ||
      !std::all_of(e.host.begin(), e.host.end(), [](unsigned char c) { return IsHostChar(c); })) {
    return std::nullopt;
  }
  int port = Ping::kDefaultPort;
  if (!portText.empty()) {
    const auto [end, ec] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The number must use up the whole text: "80x" stops early and is refused, and a value too big
    // for int is reported through ec.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      return std::nullopt;
    }
  }
  e.port = std::to_string(port);
  return e;
}

// Waits for a non-blocking connect in short slices so a closing World need not wait long.
bool Answered(int fd, std::chrono::steady_clock::time_point deadline, const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    // At most 50 ms per poll, so a stop request is noticed within about that time; with 120 ms
    // left the slices are 50, 50 and 20.
    const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    if (r < 0 && errno != EINTR) return false;
    if (r > 0) {
      int err = 0;
      socklen_t len = sizeof err;
      // A socket also polls ready when its connect failed, so the pending error has to be read to
      // tell a reply from, say, an unreachable host.
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      return err == 0 || err == ECONNREFUSED;
    }
  }
  return false;
}

bool Knock(const addrinfo& a, std::chrono::steady_clock::time_point deadline,
           const std::stop_token& stop) {
  const int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return false;
  bool answered = false;
  if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
    answered = true;
  } else if (errno == ECONNREFUSED) {
    answered = true;
  } else if (errno == EINPROGRESS) {
    answered = Answered(fd, deadline, stop);
  }
  close(fd);
  return answered;
}

// Milliseconds until some address of `e` answered, or -1.
int Measure(const Endpoint& e, float timeoutSeconds, const std::stop_token& stop) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(e.host.c_str(), e.port.c_str(), &hints, &found) != 0) return -1;
  // The clock starts after the name lookup, so the result covers connecting only. All addresses
  // share one deadline, and time spent on one that failed counts towards the next one's result.
  const auto start = std::chrono::steady_clock::now();
  const auto deadline =
      start + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000.0f));
  int ms = -1;
  for (const addrinfo* a = found; a && ms < 0; a = a->ai_next) {
    if (Knock(*a, deadline, stop)) {
      ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
    }
  }
  freeaddrinfo(found);
  return ms;
}

// -1 none, 0 unreachable, 1 reachable.
std::atomic<int> gReachabilityOverride{-1};

}  // namespace

std::shared_ptr<const Ping> Ping::Send(std::string address, float timeoutSeconds) {
  auto ping = std::make_shared<Ping>();
  ping->address_ = std::move(address);
  Workers& workers = World::Current().GetSystem<Workers>();
  const std::optional<Endpoint> endpoint = ParseAddress(ping->address_);
  if (!endpoint) {
    Log::Warning("Cannot ping \"{}\": not a host name or address", Printable(ping->address_));
    workers.Post([ping] { ping->done_ = true; });
    return ping;
  }
  // The worker writes to this slot rather than to the Ping, whose plain fields the main thread may
  // be reading meanwhile.
  auto ms = std::make_shared<int>(-1);
  workers.Run([endpoint = *endpoint, timeoutSeconds,
               ms](std::stop_token stop) { *ms = Measure(endpoint, timeoutSeconds, stop); },
              [ping, ms] {
                ping->time_ = *ms;
                ping->done_ = true;
              });
  return ping;
}

namespace Network {

bool IsReachable() {
  if (const int forced = gReachabilityOverride.load(); forced >= 0) return forced == 1;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    const int family = i->ifa_addr->sa_family;
    up = running && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

void SetReachabilityOverride(std::optional<bool> reachable) {
  gReachabilityOverride = reachable ? (*reachable ? 1 : 0) : -1;
}

}  // namespace Network
}  // namespace hs
