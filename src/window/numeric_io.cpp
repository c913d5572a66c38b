#include "window/numeric_io.h"

#include <optional>

#include "document/encodings.h"
#include "document/field_map.h"

namespace quorvane {

namespace {

constexpr SaveGroup kGroupsInOrder[] = {SaveGroup::MapPosition, SaveGroup::Ammunition,
                                        SaveGroup::TimePlayed, SaveGroup::Timer};

void LoadNumericField(Procedure& procedure, const Field& numeric) {
    SaveStateFile& file = procedure.File();
    int value = numeric.width == 2 ? file.ReadWord(numeric.offset) : file.ReadByte(numeric.offset);
    procedure.state.loadedValues[numeric.id] = value;
    procedure.model.SetText(procedure.Get(BoxOf(numeric.id)), ShowValue(*numeric.encoding, value));
}

}  // namespace

void LoadNumericFields(Procedure& procedure) {
    for (SaveGroup group : kGroupsInOrder) {
        for (size_t i = 0; i < kNumericFieldCount; ++i) {
            if (NumericBoxOf(kFieldMap[i].id).group == group) {
                LoadNumericField(procedure, kFieldMap[i]);
            }
        }
    }
}

bool SaveNumericFields(Procedure& procedure, SaveGroup group) {
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        const Field& numeric = kFieldMap[i];
        if (NumericBoxOf(numeric.id).group != group) {
            continue;
        }
        std::optional<int> value =
            ReadText(*numeric.encoding, procedure.Get(BoxOf(numeric.id)).text);
        if (!value) {
            procedure.unconvertedField = numeric.id;
            return false;
        }
        if (numeric.width == 2) {
            procedure.File().WriteWord(numeric.offset, static_cast<int16_t>(*value));
        } else {
            procedure.File().WriteByte(numeric.offset, static_cast<uint8_t>(*value));
        }
        procedure.written[numeric.id] = *value;
    }
    return true;
}

}  // namespace quorvane
