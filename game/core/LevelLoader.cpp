/*
 * Reads the JSON level files, one per arena and side, into typed records, and gives up a whole
 * file at its first fault. `LoadFolder` visits the record types in turn; for each, `LoadChecked`
 * reads the bytes and `ParseChecked` turns them into records. `Parse` and `LoadFile` reach the
 * same two functions through `ForRecordAt`, which picks the type by index. Every record gets its
 * own `RecordReader`, driven by the `ReadRecord` overload for its type. Failures pass through
 * `Failed`, which logs them and returns no levels, so a caller gets either the full list or an
 * error.
 */
#include "game/core/LevelLoader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace hs {
namespace {

using Json = nlohmann::json;

constexpr int kMaxPathPoint = 999;

const char* Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    // The written form decides, not the value: 100.0 is stored as a float, so an integer field
    // refuses it although it is whole.
    case Json::value_t::number_float:
      return "a number with a fraction";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

// Builds the message from the parts that apply, as in "street-bull.json: level 2: field
// 'persons[1]': ...". A level of -1 marks a fault of the file as a whole and leaves the level out,
// as an empty field leaves out the field.
LevelLoadError MakeError(std::string_view file, int level, std::string field, std::string what) {
  LevelLoadError e{std::string(file), level, std::move(field), {}};
  // The parameter `field` has been moved from by now, so the text is built from the members of
  // `e`.
  e.message = e.file;
  if (level >= 0) e.message += ": level " + std::to_string(level);
  if (!e.field.empty()) e.message += ": field '" + e.field + "'";
  e.message += ": " + what;
  return e;
}

// Reads the fields of one record in order and keeps the first fault; after a fault every
// further read does nothing, so a record's reader can simply list its fields.
class RecordReader {
 public:
  // Keeps references to the record and the options and a view of the file name, so all three must
  // outlive the reader.
  RecordReader(const Json& record, std::string_view file, int level,
               const LevelLoader::Options& options)
      : record_(record), file_(file), level_(level), options_(options) {}

  std::optional<LevelLoadError> error;

  void Int(const char* name, int& out, int minimum, int maximum) {
    // `ReadInt` stores the number before the range is tested, so a refused value can remain in
    // `out`; that is harmless because the record is dropped with its file.
    if (const Json* v = Field(name); v && ReadInt(*v, name, out)) InRange(name, out, minimum, maximum);
  }
  void Ints(const char* name, std::vector<int>& out, int minimum, int maximum) {
    Array(name, out, [=, this](const Json& v, const std::string& path, int& o) {
      // Each entry is tested as soon as it is read, so the error names the exact one, such as
      // pathCounter[3].
      return ReadInt(v, path, o) && InRange(path, o, minimum, maximum);
    });
  }
  void PoseField(const char* name, Pose& out) {
    if (const Json* v = Field(name)) ReadPose(*v, name, out);
  }
  void Poses(const char* name, std::vector<Pose>& out) {
    Array(name, out,
          [this](const Json& v, const std::string& path, Pose& o) { return ReadPose(v, path, o); });
  }
  void Prefab(const char* name, PrefabName& out) {
    if (const Json* v = Field(name)) ReadName(*v, name, out, true);
  }
  void Prefabs(const char* name, std::vector<PrefabName>& out) {
    Array(name, out, [this](const Json& v, const std::string& path, PrefabName& o) {
      return ReadName(v, path, o, true);
    });
  }
  void SceneObjects(const char* name, std::vector<SceneObjectName>& out) {
    Array(name, out, [this](const Json& v, const std::string& path, SceneObjectName& o) {
      // With `false` the name only has to be a non-empty string; it is not looked up, since scene
      // objects are not in the prefab registry.
      return ReadName(v, path, o, false);
    });
  }
  void NotEmpty(const char* name, size_t size) {
    if (!error && size == 0) Fail(name, "needs at least one entry");
  }
  // `name` is the array that must match `reference`.
  void SameLength(const char* name, size_t size, const char* reference, size_t referenceSize) {
    // After a fault an array may be unread or half filled, so comparing lengths then would say
    // nothing useful.
    if (error || size == referenceSize) return;
    Fail(name, "has " + std::to_string(size) + " entries but '" + reference + "' has " +
                   std::to_string(referenceSize));
  }
  void WarnUnknownFields() const {
    // A record with a fault gets no warnings: a misspelt field already shows up as missing under
    // its right name.
    if (error) return;
    for (const auto& [key, value] : record_.items()) {
      if (!known_.contains(key)) {
        Log::Warning("{}: level {}: field '{}' is not part of this record and is ignored", file_,
                     level_, key);
      }
    }
  }

 private:
  const Json* Field(const char* name) {
    // Every name asked for is recorded here, which lets `WarnUnknownFields` spot stray keys
    // without a second list of fields to keep in step.
    known_.insert(name);
    if (error) return nullptr;
    auto it = record_.find(name);
    if (it == record_.end()) {
      Fail(name, "is missing");
      return nullptr;
    }
    return &*it;
  }

  bool InRange(const std::string& path, int value, int minimum, int maximum) {
    if (value < minimum) {
      return Fail(path, "must be at least " + std::to_string(minimum) + ", is " +
                            std::to_string(value));
    }
    if (value > maximum) {
      return Fail(path, "must be at most " + std::to_string(maximum) + ", is " +
                            std::to_string(value));
    }
    return true;
  }

  bool ReadInt(const Json& v, const std::string& path, int& out) {
    // True for signed and unsigned integers alike; the parser stores a number without a minus sign
    // as unsigned.
    if (!v.is_number_integer()) {
      return Fail(path, std::string("expected an integer, found ") + Describe(v));
    }
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned. Converted to int64_t first, 18446744073709551615
    // would turn into -1 and pass the range test.
    const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{hi}
                                                : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!inRange) return Fail(path, "integer " + v.dump() + " is outside the 32-bit range");
    out = static_cast<int>(v.get<int64_t>());
    return true;
  }

  bool ReadVec3(const Json& v, const std::string& path, Vec3& out) {
    if (!v.is_array() || v.size() != 3) {
      return Fail(path, std::string("expected an array of three numbers, found ") +
                            (v.is_array() ? "an array of " + std::to_string(v.size())
                                          : std::string(Describe(v))));
    }
    for (int i = 0; i < 3; ++i) {
      const Json& c = v[static_cast<size_t>(i)];
      const std::string at = path + "[" + std::to_string(i) + "]";
      if (!c.is_number() || !std::isfinite(c.get<double>())) {
        return Fail(at, std::string("expected a finite number, found ") + Describe(c));
      }
      // Beyond this no arena reaches, and a float of it would round to infinity long before
      // the physics could cope.
      if (std::abs(c.get<double>()) > kLevelCoordinateLimit) {
        return Fail(at, c.dump() + " is outside -" + std::to_string(int(kLevelCoordinateLimit)) +
                            ".." + std::to_string(int(kLevelCoordinateLimit)));
      }
      out[i] = static_cast<float>(c.get<double>());
    }
    return true;
  }

  bool ReadPose(const Json& v, const std::string& path, Pose& out) {
    if (!v.is_object()) {
      return Fail(path, std::string("expected a pose {\"position\": [x, y, z], \"rotation\": "
                                    "[x, y, z]}, found ") +
                            Describe(v));
    }
    // Both members are confirmed first because `v["position"]` on a const JSON object requires the
    // key to exist. Other members of a pose are passed over without a warning, as only the
    // record's own keys are compared.
    for (const char* member : {"position", "rotation"}) {
      if (!v.contains(member)) return Fail(path + "." + member, "is missing");
    }
    // The rotation is read only if the position was sound, so the first fault in this order is the
    // one reported.
    return ReadVec3(v["position"], path + ".position", out.position) &&
           ReadVec3(v["rotation"], path + ".rotation", out.eulerAngles);
  }

  // `prefab` selects the wording of the errors and whether the name may be looked up in the
  // registry.
  bool ReadName(const Json& v, const std::string& path, std::string& out, bool prefab) {
    const char* what = prefab ? "a prefab name" : "a scene object name";
    if (!v.is_string())
      return Fail(path, std::string("expected ") + what + ", found " + Describe(v));
    out = v.get<std::string>();
    if (out.empty()) return Fail(path, std::string("expected ") + what + ", found an empty string");
    // The lookup needs `checkPrefabs`, so level text can also be read where no prefabs are
    // registered. The `hs::` is needed because this class has a member called `Prefabs` that hides
    // the outer name.
    if (prefab && options_.checkPrefabs && !hs::Prefabs::Find(out)) {
      return Fail(path, "names the prefab '" + out + "', which is not registered");
    }
    return true;
  }

  // Reads a list entry by entry, giving `readOne` the element, its path for messages (such as
  // "humans[2]") and the slot to fill. It stops at the first entry that fails and leaves the later
  // slots at their defaults.
  template <class T, class ReadOne>
  void Array(const char* name, std::vector<T>& out, ReadOne readOne) {
    const Json* v = Field(name);
    if (!v) return;
    if (!v->is_array()) {
      Fail(name, std::string("expected an array, found ") + Describe(*v));
      return;
    }
    // Tested before the resize, so an oversized list is refused without allocating room for it. A
    // list of exactly the limit is accepted.
    if (v->size() > kLevelArrayLimit) {
      Fail(name, "has " + std::to_string(v->size()) + " entries, at most " +
                     std::to_string(kLevelArrayLimit) + " are played");
      return;
    }
    out.resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      if (!readOne((*v)[i], std::string(name) + "[" + std::to_string(i) + "]", out[i])) return;
    }
  }

  // Returns false in every case so that a reader can write `return Fail(...)`. An earlier error is
  // never overwritten.
  bool Fail(const std::string& field, const std::string& what) {
    if (!error) error = MakeError(file_, level_, field, what);
    return false;
  }

  const Json& record_;
  std::string_view file_;
  int level_;
  const LevelLoader::Options& options_;
  std::set<std::string, std::less<>> known_;
};

// The computer bulls of a human-side level and where each is created.
void ReadComputerBulls(RecordReader& r, std::vector<PrefabName>& bulls, std::vector<Pose>& poses) {
  r.Prefabs("bulls", bulls);
  r.Poses("bullInstantiatePos", poses);
  // With 3 bulls and 2 poses the fault is put on bullInstantiatePos. Two empty lists match, so a
  // level without computer bulls loads.
  r.SameLength("bullInstantiatePos", poses.size(), "bulls", bulls.size());
}

// Limits a level can be played within; beyond them a value is a typing slip, not a design.
constexpr int kMaxReward = 1000000;
// The shortest time accepted is 1, so a level cannot start with its clock already at zero.
constexpr int kMaxLevelTime = 3600;  // seconds
constexpr int kMaxRiders = 8;        // the seesaw seats

void ReadReward(RecordReader& r, int& reward) { r.Int("levelReward", reward, 0, kMaxReward); }

// The `ReadRecord` overloads are chosen by record type. The order of the calls is the order of
// checking, so it decides which fault is reported when a record has several. All fields listed
// must be present.
void ReadRecord(RecordReader& r, StadiumPlayerLevelInfo& o) {
  ReadReward(r, o.levelReward);
  ReadComputerBulls(r, o.bulls, o.bullInstantiatePos);
  r.Poses("checkPointPos", o.checkPointPos);
  // The key may be present with an empty list, which only this check turns away.
  r.NotEmpty("checkPointPos", o.checkPointPos.size());
  r.PoseField("playerStartPos", o.playerStartPos);
  r.PoseField("cameraFlyStartPos", o.cameraFlyStartPos);
  r.PoseField("cameraFlyEndPos", o.cameraFlyEndPos);
  r.PoseField("playerEndPos", o.playerEndPos);
  r.PoseField("cameraEndPos", o.cameraEndPos);
}

void ReadRecord(RecordReader& r, StreetPlayerLevelInfo& o) {
  ReadReward(r, o.levelReward);
  ReadComputerBulls(r, o.bulls, o.bullInstantiatePos);
  r.PoseField("playerStartPos", o.playerStartPos);
  r.PoseField("endPointPos", o.endPointPos);
  r.PoseField("cameraEndPos", o.cameraEndPos);
  r.PoseField("playerEndPos", o.playerEndPos);
  // The list may be empty, but the key itself must still be there.
  r.SceneObjects("gifts", o.gifts);
}

void ReadRecord(RecordReader& r, SeesawPlayerLevelInfo& o) {
  ReadReward(r, o.levelReward);
  r.Int("levelTime", o.levelTime, 1, kMaxLevelTime);
  r.Int("noOfPlayers", o.noOfPlayers, 0, kMaxRiders);
  // This record names a single bull with a single pose, so there are no lists whose lengths must
  // agree.
  r.Prefab("bull", o.bull);
  r.PoseField("bullInstantiatePos", o.bullInstantiatePos);
}

void ReadRecord(RecordReader& r, StadiumBullLevelInfo& o) {
  ReadReward(r, o.levelReward);
  r.Int("levelTime", o.levelTime, 1, kMaxLevelTime);
  r.PoseField("bullInstantiatePos", o.bullInstantiatePos);
  r.Poses("humanPos", o.humanPos);
  r.Prefabs("humans", o.humans);
  r.NotEmpty("humans", o.humans.size());  // with nobody to knock down only the clock could end it
  // Runs after both lists are read; 3 poses for 4 humans is reported as humanPos having 3 entries
  // but 'humans' having 4.
  r.SameLength("humanPos", o.humanPos.size(), "humans", o.humans.size());
}

void ReadRecord(RecordReader& r, LevelInfo& o) {
  ReadReward(r, o.levelReward);
  r.Int("targetKills", o.targetKills, 0, kLevelArrayLimit);
  // A person's first point on its path; the walk counts on from it.
  r.Ints("pathCounter", o.pathCounter, 0, kMaxPathPoint);
  r.PoseField("bullPos", o.bullPos);
  r.PoseField("endPointPos", o.endPointPos);
  r.Prefabs("persons", o.persons);
  // `persons` sets the length for the three lists below, so one that is empty is refused here,
  // before an empty `pathCounter` could match it.
  r.NotEmpty("persons", o.persons.size());
  r.SameLength("pathCounter", o.pathCounter.size(), "persons", o.persons.size());
  r.SceneObjects("targetPaths", o.targetPaths);
  // Together with its two neighbours this check guarantees that an index valid for `persons` is
  // valid in the path, start point and position lists too.
  r.SameLength("targetPaths", o.targetPaths.size(), "persons", o.persons.size());
  r.Poses("humanStartPositions", o.humanStartPositions);
  r.SameLength("humanStartPositions", o.humanStartPositions.size(), "persons", o.persons.size());
  r.SceneObjects("gifts", o.gifts);
}

void ReadRecord(RecordReader& r, SeesawBullLevelInfo& o) {
  ReadReward(r, o.levelReward);
  r.Int("levelTime", o.levelTime, 1, kMaxLevelTime);
  r.Int("noOfPlayers", o.noOfPlayers, 0, kMaxRiders);
  r.PoseField("bullInstantiatePos", o.bullInstantiatePos);
}

// The one way out for a failed file: logs the error once and returns a fresh result, so records
// read before the fault are not handed on.
template <class Record>
LevelLoadResult<Record> Failed(LevelLoadError error) {
  Log::Error("Level data: {}", error.message);
  LevelLoadResult<Record> result;
  result.error = std::move(error);
  return result;
}

template <class Record>
LevelLoadResult<Record> ParseChecked(std::string_view text, std::string_view fileName,
                                     const LevelLoader::Options& options) {
  Json root;
  // `parse_error` derives from `Json::exception`, so its handler has to come first; it alone
  // carries the byte position.
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return Failed<Record>(
        MakeError(fileName, -1, {}, "is not valid JSON (byte " + std::to_string(e.byte) + ")"));
  } catch (const Json::exception& e) {
    // e.g. a number too large for a double: well-formed text the parser still cannot hold.
    return Failed<Record>(MakeError(fileName, -1, {}, std::string("cannot be read as JSON: ") +
                                                          e.what()));
  }
  // `find` on anything but an object finds nothing, so without this test a file holding a bare
  // array would be reported as lacking 'levels'.
  if (!root.is_object()) {
    return Failed<Record>(
        MakeError(fileName, -1, {}, std::string("expected an object, found ") + Describe(root)));
  }
  auto levels = root.find("levels");
  if (levels == root.end()) return Failed<Record>(MakeError(fileName, -1, "levels", "is missing"));
  if (!levels->is_array()) {
    return Failed<Record>(MakeError(fileName, -1, "levels",
                                    std::string("expected an array, found ") + Describe(*levels)));
  }
  LevelLoadResult<Record> result;
  // Sized once up front, so each record is filled in place by `ReadRecord`.
  result.levels.resize(levels->size());
  for (size_t i = 0; i < levels->size(); ++i) {
    const Json& record = (*levels)[i];
    // Levels are counted from 0 in messages: the first record of the file is level 0.
    const int index = static_cast<int>(i);
    if (!record.is_object()) {
      return Failed<Record>(MakeError(
          fileName, index, {}, std::string("expected an object, found ") + Describe(record)));
    }
    // A new reader for each record keeps the known field names and the error from carrying over to
    // the next.
    RecordReader reader(record, fileName, index, options);
    ReadRecord(reader, result.levels[i]);
    if (reader.error) return Failed<Record>(std::move(*reader.error));
    reader.WarnUnknownFields();
  }
  using Traits = LevelRecordTraits<Record>;
  // The count is judged after the records, so a fault inside a record is reported ahead of a list
  // that is too short or too long.
  const int needed = LevelCounts::For(Traits::environment, Traits::side);
  if (result.levels.size() > kLevelArrayLimit) {
    return Failed<Record>(MakeError(fileName, -1, "levels",
                                    "has " + std::to_string(result.levels.size()) +
                                        " levels, at most " + std::to_string(kLevelArrayLimit) +
                                        " are read"));
  }
  // Only too few levels is a fault. If the selection offers 10, a file with 9 fails while one with
  // 12 loads, and the extra records are kept.
  if (options.checkLevelCount && static_cast<int>(result.levels.size()) < needed) {
    return Failed<Record>(MakeError(fileName, -1, "levels",
                                    "has " + std::to_string(result.levels.size()) +
                                        " levels, the level selection offers " +
                                        std::to_string(needed)));
  }
  return result;
}

}  // namespace

// Street and Bull give row 1, column 1, "street-bull.json". `IndexOf` maps a value outside its
// enumeration to 0, so the table is never read out of bounds.
const char* LevelLoader::FileName(Environment environment, CharacterType side) {
  static constexpr const char* kNames[3][2] = {{"stadium-player.json", "stadium-bull.json"},
                                               {"street-player.json", "street-bull.json"},
                                               {"seesaw-player.json", "seesaw-bull.json"}};
  return kNames[IndexOf(environment)][IndexOf(side)];
}

namespace {
template <class Record>
LevelLoadResult<Record> LoadChecked(const std::filesystem::path& file,
                                    const LevelLoader::Options& options) {
  const std::string fileName = file.filename().string();
  std::error_code ec;
  // Some platforms let a stream open a directory and then read nothing, which would surface as a
  // misleading JSON error. A missing file passes this test and is reported by the open below. With
  // `ec` the queries report trouble without throwing.
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    return Failed<Record>(MakeError(fileName, -1, {}, "is not a file (" + file.string() + ")"));
  }
  // Binary mode prevents line end translation, so the byte position in a parse error matches the
  // file on disk.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return Failed<Record>(MakeError(fileName, -1, {}, "cannot be read (" + file.string() + ")"));
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and `ParseChecked` then reports it as not valid JSON.
  text << in.rdbuf();
  return ParseChecked<Record>(text.str(), fileName, options);
}

// Moves a typed result into the one type shared by all records, so that functions choosing the
// record at run time have a single return type.
template <class Record>
LevelLoader::detail::AnyLevelLoadResult Untyped(LevelLoadResult<Record> result) {
  return {std::move(result.levels), std::move(result.error)};
}

// Runs `load.template operator()<Record>()` for the record type at `index`.
template <class Load>
LevelLoader::detail::AnyLevelLoadResult ForRecordAt(size_t index, Load load) {
  // Stays as constructed, with nothing loaded, if `index` is past the last record type.
  LevelLoader::detail::AnyLevelLoadResult result;
  size_t at = 0;
  ForEachLevelRecordType([&]<class Entry>() {
    // `at` counts the types as they are visited: for index 2 the first two are skipped, the third
    // is loaded, and the rest pass without work. The index therefore depends on the order of
    // `ForEachLevelRecordType`.
    if (at++ == index) result = Untyped(load.template operator()<typename Entry::type>());
  });
  return result;
}
}  // namespace

LevelLoader::detail::AnyLevelLoadResult LevelLoader::detail::Parse(size_t index,
                                                                   std::string_view text,
                                                                   std::string_view fileName,
                                                                   const Options& options) {
  // The caller supplies the text, so no file is opened; `fileName` serves only to label messages.
  return ForRecordAt(index,
                     [&]<class Record>() { return ParseChecked<Record>(text, fileName, options); });
}

LevelLoader::detail::AnyLevelLoadResult LevelLoader::detail::LoadFile(
    size_t index, const std::filesystem::path& file, const Options& options) {
  return ForRecordAt(index, [&]<class Record>() { return LoadChecked<Record>(file, options); });
}

// The files are independent: one that fails adds an error and leaves its own list untouched, while
// the others still load. The result can thus hold errors and usable levels at once.
LevelSetResult LevelLoader::LoadFolder(const std::filesystem::path& folder,
                                       const Options& options) {
  LevelSetResult r;
  ForEachLevelRecordType([&]<class Entry>() {
    using Record = typename Entry::type;
    LevelLoadResult<Record> loaded =
        LoadChecked<Record>(folder / FileName(Entry::environment, Entry::side), options);
    if (loaded.ok()) {
      // `Of<Record>()` selects the list by type, so each file can fill only the list of its own
      // arena and side.
      r.levels.Of<Record>() = std::move(loaded.levels);
    } else {
      // The dereference relies on `Failed` having set the error, which it does for every load that
      // goes wrong.
      r.errors.push_back(std::move(*loaded.error));
    }
  });
  // `error` repeats the first entry in visiting order, for callers that want one fault; `errors`
  // holds one for each failed file.
  if (!r.errors.empty()) r.error = r.errors.front();
  return r;
}

}  // namespace hs
