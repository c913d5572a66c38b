#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/control.h"
#include "document/field_map.h"
#include "document/save_state_file.h"

namespace quorvane {

// One bit-set byte of the file: the byte as last loaded, and the sum of the bits
// of its checked boxes, which the click rules keep.
struct FlagPair {
    uint8_t loaded = 0;
    uint8_t edited = 0;
};

// What the editor keeps between commands besides the controls.
struct DocumentState {
    explicit DocumentState(FileSystem& files) : file(files) {}

    SaveStateFile file;
    LoadedValues loadedValues;
    // The flag bytes of the items, beams and bosses, by their file offset.
    std::map<uint32_t, FlagPair> flags;
    uint8_t rememberedArea = 0;
    // The value of every control after the last successful load or save, by the
    // control's id; a save writes only what a check box or option button changed
    // since.
    std::vector<int> baselines;
    // The text of every control then, by id: a number box whose text is as it was
    // is no change of the user's.
    std::vector<std::string> textBaselines;
    // The files that a save changed in this session, and backed up before.
    std::set<std::string> backedUp;
};

}  // namespace quorvane
