#pragma once

#include <cstddef>
#include <cstdint>

#include "document/field_map.h"

namespace quorvane {

// How a user's change to a field is carried onto a file that another program wrote
// since: a number or a code is taken whole, a map of revealed rooms or areas and the
// status-bar icons' tiles and attributes byte by byte, a set of item, beam or boss
// flags bit by bit, so that what the other program changed beside the user's change
// stays. A byte among the flags that holds one code, not a set of bits, is written
// as a code (SaveStateFile::WriteCode) and goes whole.
enum class MergeUnit { Whole, Byte, Bit };

MergeUnit MergeUnitOf(const Field& field);

// The mapped bytes of the field map laid end to end, in its order: how many there
// are, and where a field's first byte stands among them.
size_t MappedByteCount();
size_t MappedIndexOf(const Field& field);
// The position of the mapped byte at `offset`; MappedByteCount() for any other.
size_t MappedIndex(uint32_t offset);

}  // namespace quorvane
