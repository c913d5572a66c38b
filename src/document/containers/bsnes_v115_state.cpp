/*
 * Recognises bsnes v115 states by "BST1" and a well-formed version text at bytes 8 to 23, and
 * finds the work RAM inside them. Find requires that text to be exactly "115.1" and the size field
 * at byte 4 to equal the state's real length. It then picks the base size from the fast-PPU flag
 * and accepts only that base plus the game's battery RAM. VersionText serves both Recognises and
 * Find, and BsnesV115StateFormat returns one shared instance.
 */
#include "document/containers/bsnes_v115_state.h"

#include <optional>
#include <string>

#include "document/containers/battery_ram.h"
#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr std::string_view kSignature = "BST1";
constexpr size_t kSizeAt = 4;
constexpr size_t kVersionAt = 8;
constexpr size_t kVersionSize = 16;
// Compared with the whole text, so "115.10" or "115" is refused.
constexpr std::string_view kVersion = "115.1";
constexpr size_t kFastPpuAt = 0x219;
// The block of S + 106 bytes starts at 0x21A (538); 538 + 106 = 644 = 0x284.
constexpr size_t kWorkRamAfterBattery = 0x284;
// The state's size without battery RAM, by the PPU it was saved with.
constexpr size_t kFastPpuBase = 282231;
// With the accurate PPU a state must be 287612 + 8192 = 295804 bytes; with the fast one, 282231 +
// 8192 = 290423.
constexpr size_t kAccuratePpuBase = 287612;

// The version text, when bytes 8 to 23 hold one: digits and dots, then NUL to the
// end. bsnes-mercury has hexadecimal digits there without a NUL, ares a flag byte
// and its version one byte earlier.
std::optional<std::string> VersionText(std::span<const uint8_t> state) {
    // The state is too short to hold the whole 16-byte field.
    if (state.size() < kVersionAt + kVersionSize) {
        return std::nullopt;
    }
    std::string text;
    size_t i = kVersionAt;
    // Collects digits and dots up to the first NUL or the field's end; any other byte means there
    // is no version text.
    for (; i < kVersionAt + kVersionSize && state[i] != 0; ++i) {
        const uint8_t c = state[i];
        if ((c < '0' || c > '9') && c != '.') {
            return std::nullopt;
        }
        text += static_cast<char>(c);
    }
    // After the first NUL every byte must be NUL, so "115.1" followed by a NUL and then "x" is
    // refused.
    for (; i < kVersionAt + kVersionSize; ++i) {
        if (state[i] != 0) {
            return std::nullopt;
        }
    }
    // A NUL at byte 8 gives no text. A text of 16 characters without any NUL passes.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

class BsnesV115State : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a bsnes v115 state"; }
    bool Recognises(std::span<const uint8_t> state) const override {
        return StartsWith(state, kSignature) && VersionText(state).has_value();
    }
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override;
};

IoStatus BsnesV115State::Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const {
    // Without a version text the version is empty, and the message quotes nothing between its two
    // parts.
    const std::string version = VersionText(state).value_or("");
    if (version != kVersion) {
        return IoStatus::Failure(std::string(kBsnesV115Version) + version +
                                 std::string(kBsnesV115VersionEnd));
    }
    // More than 0x219 bytes makes the flag byte readable and covers the size field at bytes 4 to
    // 7. The field must then equal the length.
    if (state.size() <= kFastPpuAt || ReadLittleEndian(state, kSizeAt, 4) != state.size()) {
        return IoStatus::Failure(std::string(kBsnesDamaged));
    }
    // Any nonzero flag byte counts as the fast PPU.
    const size_t base = state[kFastPpuAt] != 0 ? kFastPpuBase : kAccuratePpuBase;
    if (state.size() != base + kGameBatteryRam) {
        return IoStatus::Failure(std::string(kBsnesV115Size));
    }
    // 0x284 + 0x2000 = 644 + 8192 = 8836.
    offset = kWorkRamAfterBattery + kGameBatteryRam;
    size = kWorkRamSize;
    return IoStatus::Success();
}

}  // namespace

const StateFormat& BsnesV115StateFormat() {
    // Built once on first call and shared by every caller.
    static const BsnesV115State format;
    return format;
}

}  // namespace quorvane
