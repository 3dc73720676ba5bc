#pragma once
// The promotion descriptor: a small JSON file from the maker's server that lists the games to
// advertise.
//
//   {"Version": 3,
//    "AppsList-Android": [{"AppTitle": "Goat Run", "IconUrl": "https://.../goat.png",
//                          "Id": "com.maker.goatrun"}, ...],
//    "AppsList-iOS": [...]}
//
// It comes from outside, so it is read strictly: "Version" an integer in the 32-bit range, the
// Android list an array of objects whose three members are strings of sane lengths, "Id" a
// package identifier (letters, digits, '_' and '.'), and at most kMaxApps entries. Anything
// else is a parse error, never a partial descriptor.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

inline constexpr const char KEY_VERSION[] = "Version";
inline constexpr const char KEY_APPLIST[] = "AppsList";
inline constexpr const char KEY_ANDROID[] = "-Android";
inline constexpr const char KEY_IOS[] = "-iOS";

struct AppItem {
  std::string AppTitle;
  std::string IconUrl;
  std::string Id;
  friend bool operator==(const AppItem&, const AppItem&) = default;
};

struct CrossPromoDescriptor {
  int Version = 0;
  std::vector<AppItem> Items;  // in file order
  int AppsCount = 0;           // Items.size()
};

namespace PromoDescriptor {

inline constexpr size_t kMaxBytes = 64u << 10;
inline constexpr size_t kMaxApps = 32;
inline constexpr size_t kMaxTitleBytes = 120;
inline constexpr size_t kMaxUrlBytes = 2048;
inline constexpr size_t kMaxIdBytes = 200;

// The descriptor in `text`; entries whose "Id" is `ownId` are left out unless `keepOwn`.
// Nullopt with the reason in `error` when the text is not a descriptor as described above.
std::optional<CrossPromoDescriptor> Parse(std::string_view text, std::string_view ownId,
                                          bool keepOwn, std::string& error);

}  // namespace PromoDescriptor
}  // namespace hs
