#pragma once
// The synthesised catalogue kept on disk, so a later start reads a few megabytes instead of
// synthesising them again. The file is rebuildable data: anything about it that does not
// match exactly (another synthesis version, other clips, a short or damaged file) makes
// Read answer empty, and the caller builds afresh and writes a new one.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hs::soundcache {

// Raise it with every change to what the synthesis produces: a cache of another version is
// never read.
inline constexpr unsigned kSynthesisVersion = 2;

// The cache file inside `folder` for the current synthesis version.
std::filesystem::path FileIn(const std::filesystem::path& folder);

// The clips stored in `file`, in stored order, named as stored; empty (with the reason logged)
// when the file is missing, damaged or of another version, and (silently) once `stop` is set.
std::optional<std::vector<AudioClipPtr>> Read(const std::filesystem::path& file,
                                              const std::atomic<bool>* stop = nullptr);

// Writes `clips` to `file` through a temporary name and a rename, so a reader (or a kill) never
// sees half a file. False, logged, when it cannot be written; the game plays on without it.
bool Write(const std::filesystem::path& file, const std::vector<AudioClipPtr>& clips);

}  // namespace hs::soundcache
