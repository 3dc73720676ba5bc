#pragma once
// UTF-8 for everything the game shows or writes out. Text comes from scene data, stored values
// and downloads, so a broken byte sequence is expected input: each bad sequence becomes one
// replacement character and decoding carries on.
#include <string>
#include <string_view>

namespace hs {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and sequences
// cut short each decode to kReplacementChar.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// `text` with each bad sequence replaced as DecodeUtf8 does; valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace hs
