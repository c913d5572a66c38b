/*
 * Maps the six per-area boss bytes onto check boxes in two ways: a box stands either for one bit
 * of its area's byte or for that whole byte. Both fixed tables feed every step. Decoding stores
 * each byte as its loaded copy and sets the boxes, UnshownBossBytes lists bytes the boxes cannot
 * show, and encoding and click handling go through the shared flag-rule helpers.
 */
#include "progress/boss_flags.h"

#include <array>
#include <vector>

namespace quorvane {

namespace {

// clang-format off
constexpr std::array kBits = {
    BitBox{"chkKillKraid",        kBossFlags + 1, 1},
    BitBox{"chkKillSporeBoss",    kBossFlags + 1, 2},
    BitBox{"chkKillRidley",       kBossFlags + 2, 1},
    BitBox{"chkKillCrocmire",     kBossFlags + 2, 2},
    BitBox{"chkKillChozoStatue2", kBossFlags + 2, 4},
    BitBox{"chkKillDraygon",      kBossFlags + 4, 1},
    BitBox{"chkKillBotwoon",      kBossFlags + 4, 2},
};
// Areas 0, 3 and 5 have only a whole-byte box and no bit boxes.
constexpr std::array kWholeBytes = {
    WholeByteBox{"chkKillChozoStatue1", kBossFlags + 0, 1},
    WholeByteBox{"chkKillPhantoon",     kBossFlags + 3, 1},
    WholeByteBox{"chkKillMotherBrain",  kBossFlags + 5, 2},
};
// clang-format on

// The boxes that stand for one bit of the byte at `offset`.
std::vector<BitBox> AreaBits(uint32_t offset) {
    // Keeps the table's order; an area with no bit boxes yields an empty list. For example,
    // kBossFlags + 2 gives Ridley, Crocmire and ChozoStatue2.
    std::vector<BitBox> area;
    for (const BitBox& row : kBits) {
        if (row.offset == offset) {
            area.push_back(row);
        }
    }
    return area;
}

}  // namespace

std::span<const BitBox> BossBitBoxes() {
    return kBits;
}
std::span<const WholeByteBox> BossWholeByteBoxes() {
    return kWholeBytes;
}

void DecodeBossFlags(Procedure& procedure) {
    // All six loaded copies are filled before any box is set.
    for (uint32_t offset = kBossFlags; offset < kBossFlags + kBossAreas; ++offset) {
        procedure.state.flags[offset].loaded = procedure.File().ReadByte(offset);
    }
    ControlModel& model = procedure.model;
    for (uint32_t offset = kBossFlags; offset < kBossFlags + kBossAreas; ++offset) {
        uint8_t value = procedure.state.flags[offset].loaded;
        for (const WholeByteBox& row : kWholeBytes) {
            // A value that WholeByteShown accepts checks the box when nonzero and clears it when
            // zero. A value it refuses leaves the box as it was.
            if (row.offset == offset && WholeByteShown(value, row)) {
                model.SetValue(model.Get(row.box), value == 0 ? 0 : 1);
            }
        }
        const std::vector<BitBox> area = AreaBits(offset);
        // Areas 0, 3 and 5 skip bit decoding.
        if (!area.empty()) {
            DecodeBits(model, value, area);
        }
    }
}

std::vector<UnshownBytes> UnshownBossBytes(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (const WholeByteBox& row : kWholeBytes) {
        // Whole-byte reports come first, then the bit areas in offset order.
        ReportUnshownByte(file, row, unshown);
    }
    for (uint32_t offset = kBossFlags; offset < kBossFlags + kBossAreas; ++offset) {
        ReportUnshownBits(file.ReadByte(offset), AreaBits(offset), unshown);
    }
    return unshown;
}

void EncodeBossFlags(Procedure& procedure) {
    // Whole bytes are written before single bits.
    EncodeChangedBytes(procedure, kWholeBytes);
    EncodeChangedBits(procedure, kBits);
}

void AttachBossRules(ControlModel& model, DocumentState& state) {
    AttachFlagClicks(model, state, kBits);
    AttachWholeByteClicks(model, state, kWholeBytes);
}

}  // namespace quorvane
