/*
 * Reports failures through return values: Write puts a message in `why`, Read gives a bare
 * nullopt. Write works on a raw descriptor because fsync needs one, while Read uses a plain
 * stream.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace hs::AtomicFile {
namespace fs = std::filesystem;

bool Write(const fs::path& file, std::string_view bytes, std::string& why) {
  std::error_code ec;
  // `ec` goes unchecked here: if the folder is still missing, the open below fails and gives the
  // reason.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // Unique per process and call, so two writers of one target never share a temporary.
  static std::atomic<unsigned> serial{0};
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part, say 4096 of 10000 bytes; the next pass resumes at offset 4096.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  // Saved now because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (!written) {
    why = "cannot write " + temp.string() + ": " + std::strerror(error);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    // Built before the remove, which reuses `ec`.
    why = "cannot replace " + file.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::string> Read(const fs::path& file, size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that shrank since it was measured reads short and gives nullopt; an empty one gives an
  // empty string.
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  return text;
}

}  // namespace hs::AtomicFile
