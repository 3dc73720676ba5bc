#pragma once
// Outside text (links, addresses) made safe to quote in a log line: at most `limit` bytes,
// anything outside printable ASCII shown as '?', so a hostile value cannot forge log lines.
#include <string>
#include <string_view>

namespace hs {

inline std::string Printable(std::string_view text, size_t limit = 200) {
  std::string out(text.substr(0, limit));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) c = '?';
  }
  if (text.size() > limit) out += "...";
  return out;
}

}  // namespace hs
