/*
 * Tells whether a byte offset lies inside any row of the field map, scanning every row.
 */
#include "document/field_map.h"

namespace quorvane {

bool IsMappedOffset(uint32_t offset) {
    for (const Field& field : kFieldMap) {
        // Each span is half-open: Energy at 0x15D5, width 2, covers 0x15D5 and 0x15D6 but not
        // 0x15D7.
        if (offset >= field.offset && offset < field.offset + field.width) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane
