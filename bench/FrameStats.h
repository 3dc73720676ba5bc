#pragma once
// What the level benchmarks measure a run by: the process's peak resident memory and the
// percentiles of the frame times.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace hs::bench {

// The process's peak resident set (VmHWM), in MB; 0 when /proc cannot say.
inline double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// The value below which the share `p` (0..1) of `v` lies.
inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace hs::bench
