/*
 * Builds the cache paths of one handler class and loads its icons from them. Nothing is remembered
 * between calls, so each answer reflects the disk at that moment.
 */
#include "game/promo/PromoUtils.h"

#include "engine/platform/Png.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/DataFolder.h"
#include "game/promo/PromoSettings.h"

namespace hs {

std::filesystem::path PromoUtils::GetSettingsFilePath() const {
  return DataFolder::CachePath() / MORE_APPS_FILENAME;
}

bool PromoUtils::ConfigFileExists() const {
  // With an error_code, a folder that cannot be examined counts as "no file" instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(GetSettingsFilePath(), ec);
}

std::filesystem::path PromoUtils::GetImagePath(int index) const {
  return DataFolder::CachePath() / (ICON_PREFIX + std::to_string(index) + ".png");
}

bool PromoUtils::ImageExists(int index) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(GetImagePath(index), ec);
}

Sprite PromoUtils::GetSprite(int index, std::string& why) const {
  const PngLimits limits = PromoSettings::IconLimits();
  // The same limits apply as when downloadImage stored the icon, so a file that passed then is not
  // refused for its size now.
  const std::optional<std::string> bytes = AtomicFile::Read(GetImagePath(index), limits.maxBytes);
  if (!bytes) {
    why = "no icon file " + GetImagePath(index).filename().string();
    return {};
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  ImagePtr image = PngDecode({data, bytes->size()}, limits, &why);
  if (!image) return {};
  return Sprite{std::move(image)};
}

}  // namespace hs
