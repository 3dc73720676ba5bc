#pragma once
// Built navigation meshes on disk, one file per input hash, so loading the same level again
// skips Recast. A file is checked end to end before Detour sees any of it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshBuild.h"

namespace hs::nav {

// 64-bit FNV-1a, fed piece by piece.
class Hasher {
 public:
  void Add(const void* data, size_t size);
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof(T));
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

std::filesystem::path CacheFileFor(const std::filesystem::path& folder, uint64_t inputHash);

enum class CacheRead { Missing, Loaded, Invalid };
// Reads `file` into `tiles` if it is a whole, uncorrupted entry for `inputHash`; otherwise
// says why in `why`.
CacheRead ReadCache(const std::filesystem::path& file, uint64_t inputHash, TileSet& tiles,
                    std::string& why);
// Writes through a temporary file and a rename, so a reader never sees half a file. Logs and
// returns false when the folder cannot be written.
bool WriteCache(const std::filesystem::path& file, uint64_t inputHash, const TileSet& tiles);

}  // namespace hs::nav
