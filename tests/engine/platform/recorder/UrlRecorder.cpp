// Appends one line per run to the file named by HS_URL_RECORD:
//   <parent pid> <argument count> <hex of argument 1> <hex of argument 2> ...
// in a single write, so runs never interleave. Arguments are hex so that newlines and quotes
// in them survive intact.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* path = std::getenv("HS_URL_RECORD");
  if (!path) return 2;
  std::string line = std::to_string(getppid()) + " " + std::to_string(argc - 1);
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 1; i < argc; ++i) {
    line += ' ';
    for (const char* p = argv[i]; *p; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      line += kDigits[c >> 4];
      line += kDigits[c & 15];
    }
  }
  line += '\n';
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return 3;
  const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return ok ? 0 : 4;
}
