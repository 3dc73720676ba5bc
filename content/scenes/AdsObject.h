#pragma once
// The ads object the boot scene creates and every later scene keeps: the facade, the reward
// dispatch, the connection check, and the two simulated ad networks with their adapters.
#include <optional>
#include <string>
#include <string_view>

#include "kits/adnetworks/AdNetwork.h"

namespace hs {
class GameObject;
}

namespace hs::content {

// The stored choice of fill, "MODE" for both networks or "PRIMARY,VIDEO" (each one of fill,
// empty, fail, skip). Absent means fill; anything unreadable is logged and means fill.
inline constexpr const char kAdsFillKey[] = "AdsFill";

struct AdsFill {
  adnet::AdFill primary = adnet::AdFill::Fill;
  adnet::AdFill video = adnet::AdFill::Fill;
};
std::optional<AdsFill> ParseAdsFill(std::string_view text);
// The stored choice, read now.
AdsFill StoredAdsFill();

GameObject& BuildAdsObject();

}  // namespace hs::content
