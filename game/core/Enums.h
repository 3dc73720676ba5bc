#pragma once
// The small enumerations every part of the game shares. Their integer values are what the
// analytics reports carry, so they are fixed.
#include <cstddef>
#include <cstdint>

namespace hs {

// Which side the player takes.
enum class CharacterType : int32_t { Player = 0, Bull = 1 };

// Which arena a level is played in.
enum class Environment : int32_t { Stadium = 0, Street = 1, Seesaw = 2 };

// Chooses the list of death cries for a person.
enum class Gender : int32_t { Male = 0, Female = 1 };

constexpr int ToInt(CharacterType v) {
  return static_cast<int>(v);
}
constexpr int ToInt(Environment v) {
  return static_cast<int>(v);
}
constexpr int ToInt(Gender v) {
  return static_cast<int>(v);
}

// Row and column of an arena and side in [3][2] tables; a value outside the enumeration (a bad
// cast) reads as the first entry rather than out of bounds.
constexpr size_t IndexOf(Environment v) {
  return static_cast<unsigned>(ToInt(v)) < 3 ? static_cast<size_t>(ToInt(v)) : 0;
}
constexpr size_t IndexOf(CharacterType v) {
  return static_cast<unsigned>(ToInt(v)) < 2 ? static_cast<size_t>(ToInt(v)) : 0;
}

}  // namespace hs
