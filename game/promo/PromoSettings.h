#pragma once
// Where the promotion descriptor comes from and how its downloads are bounded.
#include <string>

#include "engine/platform/Png.h"
#include "engine/platform/WebRequest.h"

namespace hs::PromoSettings {

// The maker's descriptor. ".invalid" never resolves, so a build without a real address fails
// at the name lookup with one log line; `--promo-url` sets the real one.
inline constexpr const char kDefaultDescriptorUrl[] =
    "https://promo.hornstorm.invalid/crosspromo.json";

// The address the panels built from now on use (the command line's --promo-url).
const std::string& DescriptorUrl();
void SetDescriptorUrl(std::string url);

// A descriptor is a few kilobytes of JSON; an icon a small PNG.
WebRequestOptions DescriptorRequest();
WebRequestOptions IconRequest();
PngLimits IconLimits();

}  // namespace hs::PromoSettings
