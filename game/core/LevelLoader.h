#pragma once
// Reads the level records of one arena and side from a JSON file and checks them.
//
// Files (in content/levels/): stadium-player.json, street-player.json, seesaw-player.json,
// stadium-bull.json, street-bull.json, seesaw-bull.json. Each holds
//
//   {"levels": [ {record of level 0}, {record of level 1}, ... ]}
//
// where a record is an object with exactly the fields of its type in LevelRecords.h, e.g. for
// stadium-bull.json:
//
//   {"levelReward": 100, "levelTime": 60,
//    "bullInstantiatePos": {"position": [0, 0, -8], "rotation": [0, 0, 0]},
//    "humanPos": [{"position": [2, 0, 5], "rotation": [0, 180, 0]}],
//    "humans": ["Civilian"]}
//
// Field values:
//   int              a JSON integer in the 32-bit range (3.0 and "3" are wrong types)
//   Pose             {"position": [x, y, z], "rotation": [x, y, z]}, finite numbers; rotation
//                    is Euler degrees, both members required
//   PrefabName       a non-empty string naming a registered prefab (see Options)
//   SceneObjectName  a non-empty string naming an object of the gameplay scene
//   arrays           JSON arrays of the above; parallel arrays must have equal lengths
// Also required: levelTime 1..3600, levelReward 0..1000000, noOfPlayers 0..8, targetKills
// 0..100, pathCounter 0..999, at least one checkpoint, one human (stadium bull)
// and one person (street bull), at most kLevelArrayLimit entries in any array and levels in a
// file, coordinates within kLevelCoordinateLimit, and (see Options) at least
// LevelCounts::For(...) levels. A field the record does not have is ignored with a warning (a
// likely misspelling).
//
// The first fault stops the load of that file: the result then holds no levels and an error
// that names the file, the level index and the field, and the message is logged. A folder load
// reads every file, so one broken file costs only its own arena and side. Nothing throws out
// of the loader.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/LevelRecords.h"
#include "game/core/LevelSet.h"

namespace hs {

struct LevelLoadError {
  std::string file;     // file name as given (no folder)
  int level = -1;       // index of the faulty record; -1 for faults of the whole file
  std::string field;    // e.g. "bullInstantiatePos[2].rotation"; empty when not about a field
  std::string message;  // the whole line: "<file>: level <i>: field '<field>': <what>"
};

template <class Record>
struct LevelLoadResult {
  std::vector<Record> levels;
  std::optional<LevelLoadError> error;
  bool ok() const { return !error.has_value(); }
};

struct LevelSetResult {
  LevelSet levels;  // every file that loaded; a failed file leaves only its own array empty
  std::vector<LevelLoadError> errors;   // one per failed file, in the order of LevelRecordTypes
  std::optional<LevelLoadError> error;  // the first of `errors`
  bool ok() const { return errors.empty(); }
};

// Bounds past which level data is refused: no level has more people, bulls or points than
// kLevelArrayLimit (each costs every frame), and no arena reaches kLevelCoordinateLimit metres.
inline constexpr size_t kLevelArrayLimit = 100;
inline constexpr double kLevelCoordinateLimit = 10000;

namespace LevelLoader {

// Where the game's level files are, relative to the content root.
inline constexpr const char* kFolder = "content/levels";

struct Options {
  // Every template must name a prefab registered with Prefabs::Register.
  bool checkPrefabs = true;
  // Each file must hold at least LevelCounts::For(its arena, its side) levels.
  bool checkLevelCount = true;
};

const char* FileName(Environment environment, CharacterType side);

namespace detail {
// The loader proper, for the record type at `index` of LevelRecordTypes; the typed entry
// points below pick their array out of the result.
struct AnyLevelLoadResult {
  level_records::All::AnyArray levels;
  std::optional<LevelLoadError> error;
};
AnyLevelLoadResult LoadFile(size_t index, const std::filesystem::path& file,
                            const Options& options);
AnyLevelLoadResult Parse(size_t index, std::string_view text, std::string_view fileName,
                         const Options& options);

template <class Record>
LevelLoadResult<Record> Typed(AnyLevelLoadResult any) {
  LevelLoadResult<Record> result;
  result.error = std::move(any.error);
  if (auto* levels = std::get_if<std::vector<Record>>(&any.levels)) {
    result.levels = std::move(*levels);
  }
  return result;
}
}  // namespace detail

// One file; Record is one of the types of LevelRecordTypes.
template <class Record>
LevelLoadResult<Record> LoadFile(const std::filesystem::path& file, const Options& options = {}) {
  return detail::Typed<Record>(detail::LoadFile(kLevelRecordIndex<Record>, file, options));
}
// The same from text already read; `fileName` is used in messages.
template <class Record>
LevelLoadResult<Record> Parse(std::string_view text, std::string_view fileName,
                              const Options& options = {}) {
  return detail::Typed<Record>(detail::Parse(kLevelRecordIndex<Record>, text, fileName, options));
}

// Every record type's file in `folder`, in the order of LevelRecordTypes.
LevelSetResult LoadFolder(const std::filesystem::path& folder, const Options& options = {});

}  // namespace LevelLoader
}  // namespace hs
