#include "content/audio/SoundCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace hs::soundcache {
namespace {
namespace fs = std::filesystem;

// Layout, little-endian as written by this machine: magic, version, clip count; per clip a
// name length, the name, the channel count and the sample count, then the float samples; last,
// a checksum of everything before it.
constexpr char kMagic[8] = {'H', 'S', 'S', 'O', 'U', 'N', 'D', '\0'};
constexpr uint32_t kMaxClips = 256;
constexpr uint32_t kMaxName = 64;
// Ten minutes of stereo: far above any clip we make, low enough that a damaged count cannot
// ask for gigabytes.
constexpr uint64_t kMaxSamples = uint64_t(AudioClip::kFrequency) * 600 * 2;

// A word-at-a-time hash: the cache is several megabytes, so a byte-wise one would cost more
// than the read. It catches damage, not tampering; the file is ours and rebuildable.
uint64_t Checksum(const char* data, size_t size) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001B3ull;
  return h;
}

class Reader {
 public:
  Reader(const char* bytes, size_t end) : bytes_(bytes), end_(end) {}
  template <typename T>
  bool Take(T& value) {
    return TakeBytes(&value, sizeof(T));
  }
  bool TakeBytes(void* out, size_t n) {
    if (end_ - pos_ < n) return false;
    std::memcpy(out, bytes_ + pos_, n);
    pos_ += n;
    return true;
  }
  // The next `n` floats, copied straight into a new vector (no zero-filling first).
  bool TakeFloats(std::vector<float>& out, size_t n) {
    if (n > (end_ - pos_) / sizeof(float)) return false;
    const char* from = bytes_ + pos_;
    out.resize(0);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      float v;
      std::memcpy(&v, from + i * sizeof(float), sizeof v);
      out.push_back(v);
    }
    pos_ += n * sizeof(float);
    return true;
  }
  bool done() const { return pos_ == end_; }

 private:
  const char* bytes_;
  size_t end_;
  size_t pos_ = 0;
};

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The file mapped read-only: the cache is several megabytes, and a mapping costs neither a
// zero-filled buffer nor a copy before the samples are taken out.
class MappedFile {
 public:
  explicit MappedFile(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<size_t>(info.st_size);
      if (size_ == 0) {
        ok_ = true;
      } else if (void* m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0); m != MAP_FAILED) {
        data_ = static_cast<const char*>(m);
        ok_ = true;
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (data_) munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  bool ok() const { return ok_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace

fs::path FileIn(const fs::path& folder) {
  return folder / ("sounds-v" + std::to_string(kSynthesisVersion) + ".bin");
}

std::optional<std::vector<AudioClipPtr>> Read(const fs::path& file, const std::atomic<bool>* stop) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;  // a first run: nothing to say
  const MappedFile bytes(file);
  auto damaged = [&](const char* why) {
    Log::Warning("sound cache {} is {}; building the sounds again", file.string(), why);
    return std::nullopt;
  };
  if (!bytes.ok()) return damaged("unreadable");
  if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t)) return damaged("too short");
  const size_t body = bytes.size() - sizeof(uint64_t);
  uint64_t stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged("not a sound cache");
  if (stored != Checksum(bytes.data(), body)) return damaged("damaged (checksum)");

  Reader r(bytes.data(), body);
  char magic[sizeof kMagic];
  uint32_t version = 0, count = 0;
  if (!r.TakeBytes(magic, sizeof magic) || !r.Take(version) || !r.Take(count)) {
    return damaged("truncated");
  }
  if (version != kSynthesisVersion) return damaged("of another synthesis version");
  if (count > kMaxClips) return damaged("holding too many clips");
  std::vector<AudioClipPtr> clips;
  clips.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (stop && *stop) return std::nullopt;
    uint32_t nameLength = 0;
    uint8_t channels = 0;
    uint64_t samples = 0;
    if (!r.Take(nameLength) || nameLength > kMaxName) return damaged("truncated");
    std::string name(nameLength, '\0');
    if (!r.TakeBytes(name.data(), nameLength) || !r.Take(channels) || !r.Take(samples)) {
      return damaged("truncated");
    }
    if ((channels != 1 && channels != 2) || samples > kMaxSamples || samples % channels) {
      return damaged("holding an impossible clip");
    }
    std::vector<float> values;
    if (!r.TakeFloats(values, samples)) return damaged("truncated");
    clips.push_back(AudioClip::FromSamples(std::move(name), std::move(values), channels));
  }
  if (!r.done()) return damaged("longer than its clips");
  return clips;
}

bool Write(const fs::path& file, const std::vector<AudioClipPtr>& clips) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, uint32_t(kSynthesisVersion));
  Put(out, uint32_t(clips.size()));
  for (const AudioClipPtr& clip : clips) {
    Put(out, uint32_t(clip->name().size()));
    out += clip->name();
    Put(out, uint8_t(clip->channels()));
    Put(out, uint64_t(clip->samples().size()));
    out.append(reinterpret_cast<const char*>(clip->samples().data()),
               clip->samples().size() * sizeof(float));
  }
  Put(out, Checksum(out.data(), out.size()));

  // The temporary name is unique per process, so two games starting at once never write into
  // each other's file; the rename is atomic either way.
  const fs::path temp = file.string() + ".tmp" + std::to_string(getpid());
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o.write(out.data(), static_cast<std::streamsize>(out.size()));
    o.flush();
    if (!o) {
      Log::Warning("cannot write the sound cache {}; the sounds will be built again next time",
                   temp.string());
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    Log::Warning("cannot place the sound cache {}: {}", file.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace hs::soundcache
