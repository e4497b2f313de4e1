#pragma once

#include "platform/EnumInfo.h"

// How a pen combines with what is already drawn (the sixteen binary raster
// operations, in their stream order).
enum class TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
template <> struct TEnumInfo<TPenMode> {
  static constexpr std::array Names{
      "pmBlack",       "pmWhite",      "pmNop",         "pmNot",        "pmCopy",  "pmNotCopy",
      "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
      "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};
};
