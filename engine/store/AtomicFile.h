#pragma once
// Files replaced whole: the bytes go to a temporary name beside the target, are flushed to the
// disk, and the temporary is renamed over the target. A kill or a crash at any moment leaves
// either the old file or the new one, never half of either.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hs::AtomicFile {

// False, with the reason in `why`, when the file could not be written; the target is then
// unchanged and no temporary is left behind. Creates missing parent folders.
bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// The whole file, or nullopt when it is missing, unreadable, or longer than `maxBytes`.
std::optional<std::string> Read(const std::filesystem::path& file, size_t maxBytes);

}  // namespace hs::AtomicFile
