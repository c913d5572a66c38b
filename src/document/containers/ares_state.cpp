#include "document/containers/ares_state.h"

#include <string>

#include "document/containers/battery_ram.h"
#include "document/containers/bsnes_state.h"
#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr size_t kVersionAt = 5;
constexpr size_t kVersionSize = 16;
constexpr std::string_view kVersion = "125";
constexpr size_t kBatteryAt = 0x229;
constexpr size_t kWorkRamAfterBattery = 0x28B;
// The state's size without battery RAM: 274140 bytes with 8 KiB of it.
constexpr size_t kBase = 274140 - 8192;

// The version string as far as its first NUL, with anything unprintable shown as
// '?': it goes into a message.
std::string VersionOf(std::span<const uint8_t> state) {
    std::string version;
    for (uint8_t c : state.subspan(kVersionAt, kVersionSize)) {
        if (c == 0) {
            break;
        }
        version += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return version;
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Whether the version string is one: digits and dots, then NUL to its end.
bool IsVersion(std::span<const uint8_t> state, const std::string& version) {
    for (size_t i = kVersionAt; i < kVersionAt + kVersionSize; ++i) {
        const bool inText = i < kVersionAt + version.size();
        if (inText ? !IsDigit(state[i]) && state[i] != '.' : state[i] != 0) {
            return false;
        }
    }
    return true;
}

class AresState : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "an ares state"; }
    // bsnes's states share the signature; there, a 32-bit version number follows
    // it, here a flag byte and the version string's digits. A bsnes state whose
    // version number reads as such (0x3100 and more) still names its profile.
    bool Recognises(std::span<const uint8_t> state) const override {
        return StartsWith(state, kAresStateSignature) && state.size() > kVersionAt &&
               state[4] <= 1 && IsDigit(state[kVersionAt]) && !NamesBsnesProfile(state);
    }
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override;
};

IoStatus AresState::Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const {
    if (state.size() < kBatteryAt) {
        return IoStatus::Failure(std::string(kAresDamaged));
    }
    const std::string version = VersionOf(state);
    if (!IsVersion(state, version)) {
        return IoStatus::Failure(std::string(kAresVersionText));
    }
    if (version != kVersion) {
        return IoStatus::Failure(std::string(kAresVersion) + version +
                                 std::string(kAresVersionEnd));
    }
    if (state.size() != kBase + kGameBatteryRam) {
        return IoStatus::Failure(std::string(kAresSize));
    }
    offset = kWorkRamAfterBattery + kGameBatteryRam;
    size = kWorkRamSize;
    return IoStatus::Success();
}

}  // namespace

const StateFormat& AresStateFormat() {
    static const AresState format;
    return format;
}

}  // namespace quorvane
