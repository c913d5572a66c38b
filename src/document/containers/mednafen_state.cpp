/*
 * Finds the SNES work RAM inside an uncompressed mednafen state. MednafenState::Find first checks
 * the 32-byte header, the total length and the preview size. It then walks every section and every
 * entry up to the recorded total, and reports the data offset and kWorkRamSize. Recognises checks
 * only the signature, so a state it accepts can still fail in Find. The work RAM is taken from a
 * snes_faust WRAM entry of the exact size, or from a large enough OmniCat entry whose BST1 version
 * matches.
 */
#include "document/containers/mednafen_state.h"

#include <string>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr size_t kHeader = 32;
constexpr size_t kLengthAt = 0x14;
constexpr uint64_t kBigEndianFlag = 0x80000000;
constexpr size_t kSectionName = 32;
constexpr size_t kSectionHeader = kSectionName + 4;
// Past any preview a state carries, and small enough that its size cannot overflow.
constexpr uint64_t kMaxPreviewSide = 4096;

constexpr std::string_view kOmniCatSignature = "BST1";
constexpr uint64_t kOmniCatVersion = 4;
constexpr size_t kWorkRamInOmniCat = 524;

// Where one entry that may hold the work RAM stands.
struct WorkRamEntry {
    std::string_view section;
    std::string_view entry;
};
constexpr WorkRamEntry kFaustWorkRam{"SNES", "WRAM"};
constexpr WorkRamEntry kOmniCat{"DATA", "OmniCat"};

// Whether `name` is `expected`, padded with NUL to its length.
bool NameIs(std::span<const uint8_t> name, std::string_view expected) {
    // A 32-byte section name of "SNES" followed by 28 NUL bytes matches "SNES". An entry name
    // matches "WRAM" only if it is those four bytes with any padding all NUL. A name shorter than
    // the expected one never matches.
    if (name.size() < expected.size() || !StartsWith(name, expected)) {
        return false;
    }
    for (size_t i = expected.size(); i < name.size(); ++i) {
        if (name[i] != 0) {
            return false;
        }
    }
    return true;
}

class MednafenState : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a mednafen state"; }
    bool Recognises(std::span<const uint8_t> state) const override {
        return StartsWith(state, kMednafenStateSignature);
    }
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override;
};

IoStatus MednafenState::Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const {
    const IoStatus damaged = IoStatus::Failure(std::string(kMednafenDamaged));
    if (state.size() < kHeader) {
        return damaged;
    }
    // Bit 31 only marks the byte order of the variables, so it is cleared before the length is
    // used: 0x80012345 gives 0x12345.
    const uint64_t total = ReadLittleEndian(state, kLengthAt, 4) & ~kBigEndianFlag;
    const uint64_t width = ReadLittleEndian(state, 0x18, 4);
    const uint64_t height = ReadLittleEndian(state, 0x1C, 4);
    // Each side is capped before the product is taken, so 3 * 4096 * 4096 = 50,331,648 cannot
    // overflow. The preview must also fit between the header and the total length.
    if (total < kHeader || total > state.size() || width > kMaxPreviewSide ||
        height > kMaxPreviewSide || 3 * width * height > total - kHeader) {
        return damaged;
    }
    bool found = false;
    bool omniCatVersion = true;
    // Every section and entry is walked, so that one damaged after the work RAM is
    // found too.
    size_t at = kHeader + static_cast<size_t>(3 * width * height);
    // Sections start right after the preview: a 256 by 224 preview puts the first at 32 + 172,032
    // = 172,064. Bytes past the total length are never walked.
    while (at < total) {
        // Each bounds check subtracts from total or bodyEnd instead of adding to at. Because at
        // never passes them, no check can overflow.
        if (total - at < kSectionHeader) {
            return damaged;
        }
        std::span<const uint8_t> sectionName = state.subspan(at, kSectionName);
        const size_t bodySize = ReadLittleEndian(state, at + kSectionName, 4);
        at += kSectionHeader;
        if (total - at < bodySize) {
            return damaged;
        }
        const size_t bodyEnd = at + bodySize;
        while (at < bodyEnd) {
            // Since at is below bodyEnd, and so within the state, this length byte can be read
            // before the entry's room is checked.
            const size_t nameLength = state[at];
            if (bodyEnd - at < 1 + nameLength + 4) {
                return damaged;
            }
            std::span<const uint8_t> entryName = state.subspan(at + 1, nameLength);
            const size_t dataSize = ReadLittleEndian(state, at + 1 + nameLength, 4);
            at += 1 + nameLength + 4;
            if (bodyEnd - at < dataSize) {
                return damaged;
            }
            std::span<const uint8_t> data = state.subspan(at, dataSize);
            // The first entry that holds it counts.
            if (!found && NameIs(sectionName, kFaustWorkRam.section) &&
                NameIs(entryName, kFaustWorkRam.entry) && dataSize == kWorkRamSize) {
                found = true;
                offset = at;
            } else if (!found && NameIs(sectionName, kOmniCat.section) &&
                       NameIs(entryName, kOmniCat.entry) &&
                       dataSize >= kWorkRamInOmniCat + kWorkRamSize) {
                omniCatVersion = StartsWith(data, kOmniCatSignature) &&
                                 ReadLittleEndian(data, 4, 4) == kOmniCatVersion;
                // An OmniCat entry with another signature or version leaves found false but clears
                // omniCatVersion. That lets the failure name the version if no later entry holds
                // the work RAM.
                found = omniCatVersion;
                offset = at + kWorkRamInOmniCat;
            }
            at += dataSize;
        }
    }
    // The version failure is given only when nothing was found. A later WRAM entry, or a later
    // OmniCat entry of the right version, still succeeds.
    if (!omniCatVersion && !found) {
        return IoStatus::Failure(std::string(kMednafenOmniCatVersion));
    }
    if (!found) {
        return IoStatus::Failure(std::string(kMednafenNoWorkRam));
    }
    size = kWorkRamSize;
    return IoStatus::Success();
}

}  // namespace

// One instance, built on first use, serves every caller.
const StateFormat& MednafenStateFormat() {
    static const MednafenState format;
    return format;
}

}  // namespace quorvane
