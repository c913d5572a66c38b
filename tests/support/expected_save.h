#pragma once

#include <algorithm>

#include "document/field_map.h"
#include "document/file_system.h"
#include "window/numeric_fields.h"

namespace quorvane::testing {

// What an unedited save makes of a file: numeric values above their box's limit
// become the limit, Spazer and Plasma both on become both off, and a file shorter
// than the numeric fields grows with zero bytes.
inline Bytes ExpectedAfterSave(Bytes bytes) {
    constexpr size_t kNumericEnd = 0x15F4;
    bytes.resize(std::max(bytes.size(), kNumericEnd), 0);
    for (const NumericBox& box : NumericBoxes()) {
        const Field& field = NumericField(box.field);
        int value = field.width == 2
                        ? static_cast<int16_t>(bytes[field.offset] | bytes[field.offset + 1] << 8)
                        : bytes[field.offset];
        if (box.limit > 0 && value > box.limit) {
            bytes[field.offset] = static_cast<uint8_t>(box.limit & 0xFF);
            if (field.width == 2) {
                bytes[field.offset + 1] = static_cast<uint8_t>(box.limit >> 8);
            }
        }
    }
    uint8_t& beams = bytes[0x15B9];
    if (beams <= 15 && (beams & 12) == 12) {
        beams = static_cast<uint8_t>(beams & 3);
    }
    return bytes;
}

}  // namespace quorvane::testing
