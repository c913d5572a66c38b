#include "window/numeric_io.h"

#include <optional>

#include "document/encodings.h"
#include "document/field_map.h"

namespace quorvane {

void LoadNumericField(Procedure& procedure, std::string_view field) {
    const Field& numeric = NumericField(field);
    SaveStateFile& file = procedure.File();
    int value = numeric.width == 2 ? file.ReadWord(numeric.offset) : file.ReadByte(numeric.offset);
    procedure.state.loadedValues[field] = value;
    procedure.model.SetText(procedure.Get(numeric.textBox), ShowValue(*numeric.encoding, value));
}

bool SaveNumericFields(Procedure& procedure, std::initializer_list<std::string_view> fields) {
    for (std::string_view field : fields) {
        const Field& numeric = NumericField(field);
        std::optional<int> value = ReadText(*numeric.encoding, procedure.Get(numeric.textBox).text);
        if (!value) {
            procedure.unconvertedField = numeric.name;
            return false;
        }
        if (numeric.width == 2) {
            procedure.File().WriteWord(numeric.offset, static_cast<int16_t>(*value));
        } else {
            procedure.File().WriteByte(numeric.offset, static_cast<uint8_t>(*value));
        }
        procedure.written[field] = *value;
    }
    return true;
}

}  // namespace quorvane
