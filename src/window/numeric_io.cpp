/*
 * Moves the plain numeric fields between the save-state file and their text boxes. A load reads
 * each field's byte or word, keeps it in loadedValues and shows it through the field's encoding. A
 * save reads each box back through the same encoding and writes it into the file's bytes.
 * UnshownNumbers reports the file values that no box could show as a user could type them. The
 * fields are the first kNumericFieldCount rows of kFieldMap, each placed in a save group by
 * NumericBoxOf.
 */
#include "window/numeric_io.h"

#include <algorithm>
#include <optional>
#include <string>

#include "document/encodings.h"
#include "document/field_map.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

// LoadNumericFields loads the groups in this order, and never loads a group left out of this list.
constexpr SaveGroup kGroupsInOrder[] = {SaveGroup::MapPosition, SaveGroup::Ammunition,
                                        SaveGroup::TimePlayed, SaveGroup::Timer};

int ReadNumber(const SaveStateFile& file, const Field& numeric) {
    // Any width other than 2 is read as a single byte.
    return numeric.width == 2 ? file.ReadWord(numeric.offset) : file.ReadByte(numeric.offset);
}

void LoadNumericField(Procedure& procedure, const Field& numeric) {
    int value = ReadNumber(procedure.File(), numeric);
    procedure.state.loadedValues[numeric.id] = value;
    procedure.model.SetText(procedure.Get(BoxOf(numeric.id)), ShowValue(*numeric.encoding, value));
}

size_t BoxLength(std::string_view box) {
    for (const ControlRow& row : ControlTable()) {
        if (row.name == box) {
            return static_cast<size_t>(row.maxLength);
        }
    }
    // A box the control table lacks gets length 0, so BoxTakes refuses every text for it.
    return 0;
}

// Whether the box shows `text` unclamped, as a user could type it: its KeyPress rule
// lets only digits through and its length no more.
bool BoxTakes(const NumericBox& box, const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    if (text.size() > BoxLength(box.box)) {
        return false;
    }
    // A limit of 0 means no upper limit. With a limit of 99, "150" passes the digit and length
    // tests of a 3-character box but is still refused.
    return box.limit == 0 || std::stoi(text) <= box.limit;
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

std::vector<UnshownBytes> UnshownNumbers(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (const NumericBox& box : NumericBoxes()) {
        const Field& numeric = FirstRow(box.field);
        const int value = ReadNumber(file, numeric);
        // The box is judged on the same text the load would put in it.
        if (BoxTakes(box, ShowValue(*numeric.encoding, value))) {
            continue;
        }
        const bool word = numeric.width == 2;
        // Masks to the stored width, so a word read back as -1 is reported as 0xFFFF and a byte as
        // at most 0xFF.
        const unsigned held = static_cast<unsigned>(value) & (word ? 0xFFFFu : 0xFFu);
        unshown.push_back({box.box, word ? HeldAs::Word : HeldAs::Byte, {held}});
    }
    return unshown;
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
            // The group's fields before this one stay written in the file's bytes; only the ones
            // after it are skipped.
            return false;
        }
        // Only the low 16 bits of a word, or 8 bits of a byte, reach the file: 300 written as a
        // byte becomes 44.
        if (numeric.width == 2) {
            procedure.File().WriteWord(numeric.offset, static_cast<int16_t>(*value));
        } else {
            procedure.File().WriteByte(numeric.offset, static_cast<uint8_t>(*value));
        }
        // written records the converted value, not the truncated one the file received.
        procedure.written[numeric.id] = *value;
    }
    return true;
}

}  // namespace quorvane
