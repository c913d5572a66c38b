#pragma once

#include <algorithm>

#include "document/file_system.h"
#include "support/golden_fields.h"

namespace quorvane::testing {

// What an unedited save makes of a file: numeric values above their box's limit
// become the limit, Spazer and Plasma both on become both off, and a file shorter
// than the numeric fields grows with zero bytes.
inline Bytes ExpectedAfterSave(Bytes bytes) {
    bytes.resize(std::max(bytes.size(), kGoldenNumbersEnd), 0);
    for (const GoldenNumber& number : kGoldenNumbers) {
        int value = number.size == 2
                        ? static_cast<int16_t>(bytes[number.offset] | bytes[number.offset + 1] << 8)
                        : bytes[number.offset];
        if (number.limit > 0 && value > number.limit) {
            bytes[number.offset] = static_cast<uint8_t>(number.limit & 0xFF);
            if (number.size == 2) {
                bytes[number.offset + 1] = static_cast<uint8_t>(number.limit >> 8);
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
