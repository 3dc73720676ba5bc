/*
 * Claims a folder by trying random names until one is new, and cleans up without throwing.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <random>

namespace hs::test {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("hornstorm-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    // False means the folder already exists, so another number is drawn.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A folder left without owner write permission could make remove_all fail.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace hs::test
