#pragma once
// What the one list of record types (LevelRecordTypes in LevelRecords.h) gives the rest of
// the game; nothing here names a record type:
//
//   LevelRecordTraits<Record>  the arena and side a record type belongs to
//   LevelRecord                one level's record, of whichever type; std::monostate when
//                              there is no such level
//   LevelSet                   one array of records per arena and side, indexed by the level
//                              number from 0
//   ForEachLevelRecordType(f)  calls f.template operator()<Entry>() once per listed entry,
//                              in list order
#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/LevelRecords.h"

namespace hs {
namespace level_records {

template <class List>
struct Expand;
template <class... Entries>
struct Expand<LevelRecordList<Entries...>> {
  using Record = std::variant<std::monostate, typename Entries::type...>;
  using Arrays = std::tuple<std::vector<typename Entries::type>...>;
  using AnyArray = std::variant<std::vector<typename Entries::type>...>;
  using EntryTuple = std::tuple<Entries...>;
  static constexpr size_t count = sizeof...(Entries);

  template <class Record>
  static constexpr size_t IndexOf() {
    constexpr std::array<bool, count> matches{std::is_same_v<Record, typename Entries::type>...};
    for (size_t i = 0; i < count; ++i) {
      if (matches[i]) return i;
    }
    return count;
  }
  template <class F>
  static constexpr void ForEach(F&& f) {
    (f.template operator()<Entries>(), ...);
  }
  // Each arena and side has exactly one record type.
  static constexpr bool PairsUnique() {
    constexpr std::array<int, count> keys{ToInt(Entries::environment) * 2 +
                                          ToInt(Entries::side)...};
    for (size_t i = 0; i < count; ++i) {
      for (size_t j = i + 1; j < count; ++j) {
        if (keys[i] == keys[j]) return false;
      }
    }
    return true;
  }
};

using All = Expand<LevelRecordTypes>;
static_assert(All::PairsUnique(), "two record types are listed for one arena and side");

}  // namespace level_records

// The position of a record type in LevelRecordTypes.
template <class Record>
inline constexpr size_t kLevelRecordIndex = level_records::All::IndexOf<Record>();

template <class Record>
struct LevelRecordTraits
    : std::tuple_element_t<kLevelRecordIndex<Record>, level_records::All::EntryTuple> {
  static_assert(kLevelRecordIndex<Record> < level_records::All::count,
                "not a level record type: list it in LevelRecordTypes");
};

using LevelRecord = level_records::All::Record;

template <class F>
constexpr void ForEachLevelRecordType(F&& f) {
  level_records::All::ForEach(std::forward<F>(f));
}

class LevelSet {
 public:
  template <class Record>
  std::vector<Record>& Of() {
    return std::get<std::vector<Record>>(arrays_);
  }
  template <class Record>
  const std::vector<Record>& Of() const {
    return std::get<std::vector<Record>>(arrays_);
  }

  // Number of records of an arena and side (0 for a pair nothing is listed for).
  int Count(Environment environment, CharacterType side) const {
    int count = 0;
    ForEachLevelRecordType([&]<class Entry>() {
      if (Entry::environment == environment && Entry::side == side) {
        count = static_cast<int>(Of<typename Entry::type>().size());
      }
    });
    return count;
  }

  // A copy of the record of `level` for the arena and side; empty when there is none.
  LevelRecord Find(Environment environment, CharacterType side, int level) const {
    LevelRecord found;
    ForEachLevelRecordType([&]<class Entry>() {
      const auto& records = Of<typename Entry::type>();
      if (Entry::environment == environment && Entry::side == side && level >= 0 &&
          level < static_cast<int>(records.size())) {
        found = records[static_cast<size_t>(level)];
      }
    });
    return found;
  }

 private:
  level_records::All::Arrays arrays_;
};

}  // namespace hs
