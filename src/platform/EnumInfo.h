#pragma once

// Names of enumeration values, per enumeration type, and the plain integer
// behind a value where one is needed (file codes, indices, bit masks).

#include <array>
#include <type_traits>

// Specialised next to an enumeration that is stored by name:
//
//   template <> struct TEnumInfo<TShapeType> {
//     static constexpr std::array Names{"stRectangle", "stSquare", ...};
//   };
//
// Names[i] names the value whose ordinal is i; for a flag enumeration
// (values 1, 2, 4, ...) it names the flag with bit i.
template <class E> struct TEnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  TEnumInfo<E>::Names;
};

// The integer value of an enumeration value.
template <class E>
requires std::is_enum_v<E>
constexpr std::underlying_type_t<E> Ord(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}
