/*
 * Decides how each field of the field map is merged, and lays the map's bytes end to end in one
 * run of indices. MergeUnitOf looks a field up in a short table and falls back to Whole. The three
 * counting functions each walk kFieldMap in its own order and sum the widths, so an index stays
 * valid only while the map's order and widths stay the same.
 */
#include "document/field_merge.h"

#include <array>
#include <utility>

namespace quorvane {

namespace {

// Every field not listed is taken whole.
constexpr std::array<std::pair<FieldId, MergeUnit>, 8> kMergeUnits = {{
    {FieldId::CurrentMapExplored, MergeUnit::Byte},
    // Each tile and each attribute byte of an icon is set on its own.
    {FieldId::HudTiles, MergeUnit::Byte},
    {FieldId::MapStationFlags, MergeUnit::Byte},
    {FieldId::EquippedItems, MergeUnit::Bit},
    {FieldId::CollectedItems, MergeUnit::Bit},
    {FieldId::EquippedBeams, MergeUnit::Bit},
    {FieldId::CollectedBeams, MergeUnit::Bit},
    {FieldId::BossFlags, MergeUnit::Bit},
}};

}  // namespace

MergeUnit MergeUnitOf(const Field& field) {
    for (const auto& [id, unit] : kMergeUnits) {
        if (field.id == id) {
            return unit;
        }
    }
    return MergeUnit::Whole;
}

size_t MappedByteCount() {
    size_t count = 0;
    for (const Field& field : kFieldMap) {
        count += field.width;
    }
    return count;
}

// This compares addresses, not ids, so `field` must be an element of kFieldMap itself: a copy
// matches nothing and gets MappedByteCount().
size_t MappedIndexOf(const Field& field) {
    size_t index = 0;
    for (const Field& other : kFieldMap) {
        if (&other == &field) {
            break;
        }
        index += other.width;
    }
    return index;
}

// Example: with a 2-byte field at offset 0x10 and then a 4-byte field at 0x40, offset 0x42 gives 2
// + 2 = 4. An unmapped offset passes every field and gets the total, 6.
size_t MappedIndex(uint32_t offset) {
    size_t index = 0;
    for (const Field& field : kFieldMap) {
        if (offset >= field.offset && offset < field.offset + field.width) {
            return index + (offset - field.offset);
        }
        index += field.width;
    }
    return index;
}

}  // namespace quorvane
