#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace hs::test {

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Each test gets its own headless world with a fixed frame time and a fixed seed.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { Random::InitState(1234); }
  World world;
};

}  // namespace hs::test
