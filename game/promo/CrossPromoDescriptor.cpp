/*
 * Turns descriptor text into a CrossPromoDescriptor or into a reason for refusing it. Parse goes
 * from cheap to detailed: byte count, JSON syntax, root object, version, list, then parseItem for
 * each entry, which reads its members through Member. The helpers share one `error` string that
 * doubles as their stop flag: empty means carry on, so Parse clears it before anything else.
 */
#include "game/promo/CrossPromoDescriptor.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

namespace hs::PromoDescriptor {
namespace {

using Json = nlohmann::json;

// Plain character ranges keep the answer independent of the locale. An accepted id needs no
// escaping when getBtnAction appends it to the store address.
bool IsPackageId(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.';
  });
}

// `node[key]` as a string of at most `maxBytes`; empty `error` when it is one.
std::string Member(const Json& node, const char* key, size_t maxBytes, std::string& error) {
  const auto it = node.find(key);
  if (it == node.end() || !it->is_string()) {
    error = std::string("\"") + key + "\" is missing or not a text";
    return {};
  }
  const std::string& value = it->get_ref<const std::string&>();
  if (value.size() > maxBytes) {
    error = std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes";
    return {};
  }
  return value;
}

std::optional<AppItem> parseItem(const Json& node, std::string& error) {
  if (!node.is_object()) {
    error = "an entry is not an object";
    return std::nullopt;
  }
  AppItem item;
  item.AppTitle = Member(node, "AppTitle", kMaxTitleBytes, error);
  // Each read waits for an empty `error`, so the first problem found is the one reported.
  if (error.empty()) item.IconUrl = Member(node, "IconUrl", kMaxUrlBytes, error);
  if (error.empty()) item.Id = Member(node, "Id", kMaxIdBytes, error);
  if (error.empty() && !IsPackageId(item.Id)) error = "an \"Id\" is not a package identifier";
  if (!error.empty()) return std::nullopt;
  return item;
}

}  // namespace

std::optional<CrossPromoDescriptor> Parse(std::string_view text, std::string_view ownId,
                                          bool keepOwn, std::string& error) {
  error.clear();
  if (text.size() > kMaxBytes) {
    error = "the descriptor is longer than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // Every error of the reader (syntax, a number out of range, bad UTF-8) lands here.
    error = e.what();
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "the descriptor is not a JSON object";
    return std::nullopt;
  }
  const auto version = root.find(KEY_VERSION);
  // The reader stores non-negative integers as unsigned, so these are compared as uint64_t;
  // through int64_t a value of 2^63 or more would turn negative. 3000000000 is refused here, and
  // so is 3.0, being a float.
  if (version == root.end() || !version->is_number_integer() ||
      (version->is_number_unsigned() && version->get<uint64_t>() > uint64_t(INT_MAX)) ||
      (!version->is_number_unsigned() &&
       (version->get<int64_t>() < INT_MIN || version->get<int64_t>() > INT_MAX))) {
    error = "\"Version\" is missing or not a 32-bit integer";
    return std::nullopt;
  }
  const std::string listKey = std::string(KEY_APPLIST) + KEY_ANDROID;
  const auto list = root.find(listKey);
  if (list == root.end() || !list->is_array()) {
    error = "\"" + listKey + "\" is missing or not an array";
    return std::nullopt;
  }
  if (list->size() > kMaxApps) {
    error = "\"" + listKey + "\" lists more than " + std::to_string(kMaxApps) + " apps";
    return std::nullopt;
  }
  CrossPromoDescriptor desc;
  desc.Version = static_cast<int>(version->get<int64_t>());
  for (const Json& node : *list) {
    std::optional<AppItem> item = parseItem(node, error);
    if (!item) return std::nullopt;
    // An own entry has already passed parseItem and counted towards kMaxApps, so a malformed one
    // still fails the whole text.
    if (!keepOwn && item->Id == ownId) continue;
    desc.Items.push_back(std::move(*item));
  }
  // Counted after the filter: three entries with one own give 2, matching the positions in Items
  // that number the icon files.
  desc.AppsCount = static_cast<int>(desc.Items.size());
  return desc;
}

}  // namespace hs::PromoDescriptor
