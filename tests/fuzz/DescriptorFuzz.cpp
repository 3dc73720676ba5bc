// The promotion descriptor as a server could send it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/promo/CrossPromoDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  for (const bool keepOwn : {false, true}) {
    const auto desc = hs::PromoDescriptor::Parse(text, "com.hornstorm.game", keepOwn, error);
    // A descriptor is whole or absent, and what it holds is within the stated bounds.
    if (desc.has_value() == !error.empty()) std::abort();
    if (!desc) continue;
    if (desc->AppsCount != static_cast<int>(desc->Items.size())) std::abort();
    if (desc->Items.size() > hs::PromoDescriptor::kMaxApps) std::abort();
    for (const hs::AppItem& item : desc->Items) {
      if (item.Id.empty() || item.Id.size() > hs::PromoDescriptor::kMaxIdBytes) std::abort();
      if (!keepOwn && item.Id == "com.hornstorm.game") std::abort();
    }
  }
  return 0;
}
