/*
 * Turns bytes into code points and back without a failure path: malformed input becomes
 * kReplacementChar in either direction. ValidUtf8 is a round trip through both, and IsValidUtf8
 * asks whether that trip changed anything, so the decoder's rules alone define validity.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace hs {
namespace {

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the sequence a lead byte announces, or 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so these reach
  // the final 0 along with continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each character uses at least one byte, so this is always enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    if (length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (length == 0) {
      out.push_back(kReplacementChar);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC the length is 3, 0xFF >> 4 is 0x0F, and
    // cp goes 0x2, 0x82, 0x20AC.
    char32_t cp = lead & (0xFF >> (length + 1));
    int taken = 1;
    while (taken < length && i + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    const bool complete = taken == length;
    // Two-byte overlongs need no test, as SequenceLength already refuses their leads.
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (!complete || overlong || surrogate || cp > 0x10FFFF) {
      out.push_back(kReplacementChar);
      // A cut-short sequence gives up only the bytes it consumed, so the next lead byte is
      // read again as the start of its own character.
      i += complete ? length : taken;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  return EncodeUtf8(DecodeUtf8(text));
}

bool IsValidUtf8(std::string_view text) {
  // A real U+FFFD in the text encodes back to the same bytes, so it counts as valid.
  return ValidUtf8(text) == text;
}

}  // namespace hs
