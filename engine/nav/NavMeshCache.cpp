/*
 * Stores a built tile set as one binary file and reads it back only if each check passes. Writing
 * gathers all the fields in memory, ends them with a checksum and puts the bytes on disk under a
 * temporary name before renaming. Reading loads the whole file, verifies the checksum, then walks
 * the same fields in the same order. The two sides share no description of the layout, so a change
 * to one needs the same change in the other and a new format number.
 */
#include "engine/nav/NavMeshCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace hs::nav {
namespace {

constexpr char kMagic[8] = {'H', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kMaxTiles = 1u << 16;

class Writer {
 public:
  template <class T>
  void Put(const T& v) {
    Bytes(&v, sizeof(T));
  }
  // Copies raw memory, so numbers keep the machine's byte order. `p` must not point into `out`,
  // since growing the vector could move what is being copied.
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  }
  std::vector<unsigned char> out;
};

class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& in, size_t end) : in_(in), end_(end) {}
  template <class T>
  bool Get(T& v) {
    return Bytes(&v, sizeof(T));
  }
  bool Bytes(void* p, size_t n) {
    // pos_ never passes end_, so the subtraction cannot wrap, while pos_ + n could for a huge n.
    // With 5 bytes left, a request for 8 fails and moves nothing.
    if (end_ - pos_ < n) return false;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  size_t left() const { return end_ - pos_; }

 private:
  const std::vector<unsigned char>& in_;
  size_t end_;
  size_t pos_ = 0;
};

uint64_t Checksum(const unsigned char* data, size_t size) {
  Hasher h;
  h.Add(data, size);
  return h.value();
}

}  // namespace

// No length is mixed in, so "ab" then "c" gives the same value as "abc"; a caller hashing lists
// has to add the counts itself.
void Hasher::Add(const void* data, size_t size) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h_ ^= b[i];
    h_ *= 1099511628211ull;
  }
}

std::filesystem::path CacheFileFor(const std::filesystem::path& folder, uint64_t inputHash) {
  // Padded to 16 hex digits: hash 255 becomes 00000000000000ff.navmesh.
  return folder / fmt::format("{:016x}.navmesh", inputHash);
}

CacheRead ReadCache(const std::filesystem::path& file, uint64_t inputHash, TileSet& tiles,
                    std::string& why) {
  std::error_code ec;
  // An error while looking also counts as Missing, and `why` stays as it was.
  if (!std::filesystem::exists(file, ec)) return CacheRead::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return CacheRead::Invalid;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t)) {
    why = fmt::format("it is only {} bytes long", bytes.size());
    return CacheRead::Invalid;
  }
  const size_t body = bytes.size() - sizeof(uint64_t);
  uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof(stored));
  if (Checksum(bytes.data(), body) != stored) {
    why = "its checksum does not match (truncated or damaged)";
    return CacheRead::Invalid;
  }

  // The reader stops at the checksum, so no field can be read out of those last 8 bytes.
  Reader r(bytes, body);
  char magic[sizeof(kMagic)];
  uint32_t version = 0, count = 0;
  uint64_t hash = 0;
  TileSet read;
  int32_t maxTiles = 0, maxPolys = 0;
  if (!r.Bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(magic)) != 0) {
    why = "it is not a navigation mesh file";
    return CacheRead::Invalid;
  }
  if (!r.Get(version) || version != kFormatVersion) {
    why = fmt::format("it has format {} (expected {})", version, kFormatVersion);
    return CacheRead::Invalid;
  }
  if (!r.Get(hash) || hash != inputHash) {
    why = "it was built from other inputs";
    return CacheRead::Invalid;
  }
  if (!r.Bytes(read.params.orig, sizeof(read.params.orig)) || !r.Get(read.params.tileWidth) ||
      !r.Get(read.params.tileHeight) || !r.Get(maxTiles) || !r.Get(maxPolys) ||
      !r.Get(read.polyCount) || !r.Get(count) || count > kMaxTiles || maxTiles <= 0 ||
      maxPolys <= 0) {
    why = "its header is damaged";
    return CacheRead::Invalid;
  }
  read.params.maxTiles = maxTiles;
  read.params.maxPolys = maxPolys;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    // Checked before the allocation, so a bad size cannot ask for gigabytes; it also means the
    // read below cannot fail.
    if (!r.Get(size) || size > r.left()) {
      why = fmt::format("tile {} runs past the end", i);
      return CacheRead::Invalid;
    }
    std::vector<unsigned char> tile(size);
    r.Bytes(tile.data(), size);
    read.tiles.push_back(std::move(tile));
  }
  if (r.left() != 0) {
    why = "it has trailing bytes";
    return CacheRead::Invalid;
  }
  // Only a complete read reaches the caller; on each failure above `tiles` is left untouched.
  tiles = std::move(read);
  return CacheRead::Loaded;
}

bool WriteCache(const std::filesystem::path& file, uint64_t inputHash, const TileSet& tiles) {
  Writer w;
  w.Bytes(kMagic, sizeof(kMagic));
  w.Put(kFormatVersion);
  w.Put(inputHash);
  w.Bytes(tiles.params.orig, sizeof(tiles.params.orig));
  w.Put(tiles.params.tileWidth);
  w.Put(tiles.params.tileHeight);
  w.Put(static_cast<int32_t>(tiles.params.maxTiles));
  w.Put(static_cast<int32_t>(tiles.params.maxPolys));
  w.Put(tiles.polyCount);
  w.Put(static_cast<uint32_t>(tiles.tiles.size()));
  for (const auto& tile : tiles.tiles) {
    w.Put(static_cast<uint32_t>(tile.size()));
    w.Bytes(tile.data(), tile.size());
  }
  // The checksum is computed before Put appends it, so it covers everything but itself. With no
  // tiles the file is 56 bytes of header plus these 8.
  w.Put(Checksum(w.out.data(), w.out.size()));

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // create_directories returns false for a folder that already exists, so the error code decides.
  if (ec) {
    Log::Warning("Navigation mesh cache: cannot create '{}': {}", file.parent_path().string(),
                 ec.message());
    return false;
  }
  // A name of its own, so two games (or test runs) writing the same entry never interleave.
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp = file;
  // The process id separates programs and the serial separates calls within one. The file stays in
  // the target's folder, which keeps the rename on one filesystem.
  temp += fmt::format(".{}-{}.tmp", ::getpid(), serial++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.out.data()),
              static_cast<std::streamsize>(w.out.size()));
    if (!out) {
      Log::Warning("Navigation mesh cache: cannot write '{}'", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Warning("Navigation mesh cache: cannot replace '{}': {}", file.string(), ec.message());
    // This overwrites `ec`, so the message has to be logged first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace hs::nav
