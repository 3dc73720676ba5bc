#pragma once
// Telling a real picture from a blank or a wash of one colour, for tests that render through
// a window and read the PNG back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Image.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderSystem.h"

namespace hs::test {

struct PictureStats {
  size_t distinctColours = 0;  // after dropping the lowest three bits of each channel
  double lumaDeviation = 0;    // standard deviation of brightness, 0..255
  double largestShare = 0;     // the commonest colour's share of the pixels
};

inline PictureStats Measure(const Image& img) {
  std::map<uint32_t, size_t> counts;
  double sum = 0, sumSq = 0;
  const size_t n = size_t(img.width) * size_t(img.height);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &img.rgba[i * 4];
    counts[uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3)]++;
    const double y = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += y;
    sumSq += y * y;
  }
  PictureStats s;
  if (n == 0) return s;
  s.distinctColours = counts.size();
  const double mean = sum / double(n);
  s.lumaDeviation = std::sqrt(std::max(0.0, sumSq / double(n) - mean * mean));
  for (const auto& [colour, count] : counts)
    s.largestShare = std::max(s.largestShare, double(count) / double(n));
  return s;
}

// An empty image when the file cannot be read or decoded.
inline Image ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const ImagePtr img = PngDecode(bytes);
  return img ? *img : Image{};
}

// Renders the next frame to <folder>/<name>.png and reads it back. When the environment
// variable named by keepVar is set, the picture is also copied into that folder for looking at.
inline Image ShootPicture(World& world, const std::filesystem::path& folder,
                          const std::string& name, const char* keepVar) {
  const std::string path = (folder / (name + ".png")).string();
  bool saved = false;
  world.GetSystem<RenderSystem>().RequestScreenshot(path, [&](bool ok) { saved = ok; });
  world.RunFrames(1);
  EXPECT_TRUE(saved);
  if (const char* keep = std::getenv(keepVar)) {
    std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  return ReadPng(path);
}

// A full picture of the given width: many colours, real contrast, no colour covering half.
inline void ExpectAFullPicture(const Image& img, int width) {
  ASSERT_EQ(img.width, width);
  const PictureStats s = Measure(img);
  EXPECT_GT(s.distinctColours, 300u);
  EXPECT_GT(s.lumaDeviation, 20.0);
  EXPECT_LT(s.largestShare, 0.5);
}

}  // namespace hs::test
