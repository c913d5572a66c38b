/*
 * Recognises bsnes-mercury states by their "BST1" start and finds the work RAM inside them. Find
 * checks the serializer version, then reads the profile name to choose a base size. It accepts the
 * state only when its size is exactly that base plus the game's battery RAM, because nothing else
 * records the battery's size; the work RAM then lies a fixed distance past the battery. ProfileOf
 * matches the name for both Find and NamesBsnesProfile, and BsnesStateFormat hands out one shared
 * instance.
 */
#include "document/containers/bsnes_state.h"

#include <string>

#include "document/containers/battery_ram.h"
#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr std::string_view kSignature = "BST1";
// The only serializer version Find accepts; any other number up to kLargestVersion is quoted back
// to the user.
constexpr uint32_t kVersion = 27;
// No serializer version reaches this; bsnes v115 keeps the state's size there.
constexpr uint64_t kLargestVersion = 0xFFFF;
// The profile name ends at 0x248 + 16 = 0x258, exactly where the battery RAM starts.
constexpr size_t kProfileAt = 0x248;
constexpr size_t kProfileSize = 16;
constexpr size_t kBatteryAt = 0x258;
// 0x258 (600) plus the 10315 bytes of system, CPU registers and counters gives 10915, the work
// RAM's place when the battery RAM is empty.
constexpr size_t kWorkRamAfterBattery = 10915;

struct Profile {
    std::string_view name;
    // The state's size without the battery RAM.
    size_t base;
};

// A state must be one of these sizes plus the battery RAM: for Accuracy, 289684 + 8192 = 297876
// bytes.
constexpr Profile kProfiles[] = {
    {"Accuracy", 289684},
    {"Balanced", 375848},
    {"Performance", 320941},
};

// Gives the matching entry, or nullptr when the state is too short to hold the name or no profile
// matches.
const Profile* ProfileOf(std::span<const uint8_t> state) {
    if (state.size() < kProfileAt + kProfileSize) {
        return nullptr;
    }
    std::span<const uint8_t> name = state.subspan(kProfileAt, kProfileSize);
    for (const Profile& profile : kProfiles) {
        bool same = true;
        // All 16 bytes must match, and the bytes past the name must be NUL: "Performance" needs
        // bytes 11 to 15 to be zero, so a longer name sharing its start does not match.
        for (size_t i = 0; i < kProfileSize && same; ++i) {
            const uint8_t expected =
                i < profile.name.size() ? static_cast<uint8_t>(profile.name[i]) : 0;
            same = name[i] == expected;
        }
        if (same) {
            // Points into the static table, so the pointer stays valid for the program's whole
            // run.
            return &profile;
        }
    }
    return nullptr;
}

class BsnesState : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a bsnes-mercury state"; }
    bool Recognises(std::span<const uint8_t> state) const override {
        return StartsWith(state, kSignature);
    }
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override;
};

IoStatus BsnesState::Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const {
    // Eight bytes cover the signature and the 32-bit version.
    if (state.size() < 8) {
        return IoStatus::Failure(std::string(kBsnesDamaged));
    }
    const uint64_t version = ReadLittleEndian(state, 4, 4);
    // A bsnes v115 state keeps its size at byte 4, a number far above 0xFFFF, so a state of that
    // kind gets this answer rather than a version number.
    if (version > kLargestVersion) {
        return IoStatus::Failure(std::string(kBsnesNoVersion));
    }
    if (version != kVersion) {
        return IoStatus::Failure(std::string(kBsnesVersion) + std::to_string(version) +
                                 std::string(kBsnesVersionEnd));
    }
    // At least 0x258 bytes also covers the 16-byte name that ProfileOf reads, so a null result
    // there means only an unknown name.
    if (state.size() < kBatteryAt) {
        return IoStatus::Failure(std::string(kBsnesDamaged));
    }
    const Profile* profile = ProfileOf(state);
    if (profile == nullptr) {
        return IoStatus::Failure(std::string(kBsnesProfile));
    }
    // An exact match: any state cut short or padded fails here.
    if (state.size() != profile->base + kGameBatteryRam) {
        return IoStatus::Failure(std::string(kBsnesSize));
    }
    // 10915 + 8192 = 19107.
    offset = kWorkRamAfterBattery + kGameBatteryRam;
    size = kWorkRamSize;
    return IoStatus::Success();
}

}  // namespace

// Uses the same match as Find, including the length check, so it never reads past a short state.
bool NamesBsnesProfile(std::span<const uint8_t> state) {
    return ProfileOf(state) != nullptr;
}

const StateFormat& BsnesStateFormat() {
    // Built once on first call and shared by every caller.
    static const BsnesState format;
    return format;
}

}  // namespace quorvane
