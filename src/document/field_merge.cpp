#include "document/field_merge.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {

// Every field not listed is taken whole.
constexpr std::array<std::pair<std::string_view, MergeUnit>, 8> kMergeUnits = {{
    {"CurrentMapExplored", MergeUnit::Byte},
    // Each tile and each attribute byte of an icon is set on its own.
    {"HudTiles", MergeUnit::Byte},
    {"MapStationFlags", MergeUnit::Byte},
    {"EquippedItems", MergeUnit::Bit},
    {"CollectedItems", MergeUnit::Bit},
    {"EquippedBeams", MergeUnit::Bit},
    {"CollectedBeams", MergeUnit::Bit},
    {"BossFlags", MergeUnit::Bit},
}};

}  // namespace

MergeUnit MergeUnitOf(const Field& field) {
    for (const auto& [name, unit] : kMergeUnits) {
        if (field.name == name) {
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
