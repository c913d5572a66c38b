#include "document/field_map.h"

#include <stdexcept>
#include <string>

namespace quorvane {

size_t NumericFieldIndex(std::string_view name) {
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        if (kFieldMap[i].name == name) {
            return i;
        }
    }
    throw std::out_of_range("no numeric field " + std::string(name));
}

const Field& NumericField(std::string_view name) {
    return kFieldMap[NumericFieldIndex(name)];
}

bool IsMappedOffset(uint32_t offset) {
    for (const Field& field : kFieldMap) {
        if (offset >= field.offset && offset < field.offset + field.width) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane
