#pragma once
// Writing pictures to PNG files (screenshots, generated art for inspection).
#include <string>

#include "engine/draw/Image.h"

namespace hs {

// Writes `image` as an 8-bit RGBA PNG; false (and a logged error) when the image is empty or
// malformed, or the file cannot be written.
bool SavePng(const Image& image, const std::string& path);

}  // namespace hs
