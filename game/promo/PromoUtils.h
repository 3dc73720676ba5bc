#pragma once
// Paths and icons of one promotion handler class: its cached descriptor and its icon files
// (prefix + index + ".png") in the cache folder.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/UiImage.h"

namespace hs {

class PromoUtils {
 public:
  PromoUtils(std::string_view moreAppsFileName, std::string_view iconPrefix)
      : MORE_APPS_FILENAME(moreAppsFileName), ICON_PREFIX(iconPrefix) {}

  const std::string MORE_APPS_FILENAME;
  const std::string ICON_PREFIX;

  // The cache folder joined with the descriptor's file name.
  std::filesystem::path GetSettingsFilePath() const;
  bool ConfigFileExists() const;
  std::filesystem::path GetImagePath(int index) const;
  bool ImageExists(int index) const;
  // The icon file decoded through the icon limits; an empty sprite (and `why` set) when it is
  // missing or not a PNG within them (the file may have been damaged on disk since).
  Sprite GetSprite(int index, std::string& why) const;
};

}  // namespace hs
