#pragma once
// An object's tag: a name that compares as a number.
//
// A tag's number is a hash of its name worked out when the tag is made, at compile time for a
// constant (`static constexpr Tag kPlayer{"Player"};`), so comparing two tags is comparing two
// numbers, never two strings. Made from any string, so code that passes names still works. The
// names of the tags put on objects are kept in one table, which also refuses a name whose
// number another name already has (with 64 bits this is never expected to happen).
#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class Tag {
 public:
  constexpr Tag() : Tag("Untagged") {}
  constexpr Tag(const char* name) : Tag(std::string_view(name)) {}  // NOLINT: implicit on purpose
  constexpr Tag(std::string_view name) : id_(Hash(name)), name_(name) {}  // NOLINT
  Tag(const std::string& name) : Tag(std::string_view(name)) {}  // NOLINT

  uint64_t id() const { return id_; }
  // Valid as long as the string it was made from; a tag read from an object keeps its name.
  constexpr std::string_view name() const { return name_; }

  // For code that takes names as strings.
  operator std::string() const { return std::string(name_); }  // NOLINT: implicit on purpose

  friend constexpr bool operator==(const Tag& a, const Tag& b) { return a.id_ == b.id_; }

  // The same tag with its name in the table (which lives as long as the program).
  Tag Interned() const;

 private:
  // FNV-1a, 64 bits.
  static constexpr uint64_t Hash(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (char c : s) {
      h ^= uint8_t(c);
      h *= 1099511628211ull;
    }
    return h;
  }

  uint64_t id_;
  std::string_view name_;
};

}  // namespace hs
