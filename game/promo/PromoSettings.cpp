/*
 * Holds the process-wide descriptor address and builds the limits for promotion downloads. Each
 * call returns a fresh options object, so a panel can change its own without affecting others.
 */
#include "game/promo/PromoSettings.h"

#include "game/promo/CrossPromoDescriptor.h"

namespace hs::PromoSettings {
namespace {
std::string& Url() {
  static std::string url = kDefaultDescriptorUrl;
  return url;
}
constexpr size_t kMaxIconBytes = 512u << 10;
constexpr int kMaxIconSide = 1024;
// Tighter than the two sides together: 1024 by 256 reaches this limit exactly, while 1024 by 1024
// is four times over.
constexpr size_t kMaxIconPixels = 512u * 512u;
}  // namespace

const std::string& DescriptorUrl() {
  return Url();
}
void SetDescriptorUrl(std::string url) {
  Url() = std::move(url);
}

WebRequestOptions DescriptorRequest() {
  WebRequestOptions o;
  o.timeoutSeconds = 10;
  o.connectTimeoutSeconds = 5;
  o.maxBodyBytes = PromoDescriptor::kMaxBytes;
  o.acceptedContentTypes = {"application/json", "text/json", "text/plain"};
  // CrossPromoHandler logs the failure itself, with its prefix.
  o.logFailures = false;
  return o;
}

WebRequestOptions IconRequest() {
  WebRequestOptions o;
  o.timeoutSeconds = 10;
  o.connectTimeoutSeconds = 5;
  o.maxBodyBytes = kMaxIconBytes;
  o.acceptedContentTypes = {"image/png"};
  o.logFailures = false;
  return o;
}

PngLimits IconLimits() {
  return {kMaxIconSide, kMaxIconSide, kMaxIconBytes, kMaxIconPixels};
}

}  // namespace hs::PromoSettings
