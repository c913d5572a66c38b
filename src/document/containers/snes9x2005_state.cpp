#include "document/containers/snes9x2005_state.h"

#include <algorithm>

namespace quorvane {

namespace {

struct Build {
    size_t size;
    size_t workRamAt;
};

constexpr Build kBuilds[] = {
    {562192, 0x10C4C},
    {564544, 0x10C4C},
    {529132, 0x10C10},
    {531668, 0x10C10},
};

// The size tells a build, but any file may have it; these parts of the layout are
// fixed in every state the cores write, on every processor, and a text, a picture,
// a program, zeros or random bytes miss them.
//
// The eight DMA channels (SDMA, 22 bytes each, no pointer in them, so alike on every
// processor) lie just before the 64 KiB of video RAM that precede the work RAM. Six
// of each channel's fields are C99 bools, which the core sets from masked register
// bits and its own resets, so each byte is 0 or 1: the transfer's direction, a fixed
// A address, a decrementing A address, indirect H-DMA, repeat and first line. Its
// transfer mode is set as the register's low three bits: 7 at most.
constexpr size_t kVideoRamSize = 0x10000;
constexpr size_t kChannels = 8;
constexpr size_t kChannelSize = 22;
constexpr size_t kChannelBools[] = {0, 1, 2, 14, 19, 21};
constexpr size_t kTransferModeAt = 3;
constexpr uint8_t kLastTransferMode = 7;
// The register mirror (FillRAM, 32 KiB) follows the work RAM and the 128 KiB of
// battery RAM. The core keeps the CPU's version, 2, in its byte for register $4210,
// with the NMI flag (0x80) or not: every frame's vertical blank sets it, and reads
// and writes of the register set it again; the core emulates no other CPU version.
constexpr size_t kRegistersAfterWorkRam = 0x20000 + 0x20000;
constexpr size_t kNmiRegister = 0x4210;
constexpr uint8_t kCpuVersion = 2;
constexpr uint8_t kNmiFlag = 0x80;

bool HoldsTheLayout(std::span<const uint8_t> state, const Build& build) {
    const size_t channelsAt = build.workRamAt - kVideoRamSize - kChannels * kChannelSize;
    for (size_t channel = 0; channel < kChannels; ++channel) {
        const auto fields = state.subspan(channelsAt + channel * kChannelSize, kChannelSize);
        if (fields[kTransferModeAt] > kLastTransferMode ||
            !std::all_of(std::begin(kChannelBools), std::end(kChannelBools),
                         [&](size_t at) { return fields[at] <= 1; })) {
            return false;
        }
    }
    const uint8_t nmi = state[build.workRamAt + kRegistersAfterWorkRam + kNmiRegister];
    return (nmi & ~kNmiFlag) == kCpuVersion;
}

const Build* BuildOf(std::span<const uint8_t> state) {
    for (const Build& build : kBuilds) {
        if (state.size() == build.size) {
            return HoldsTheLayout(state, build) ? &build : nullptr;
        }
    }
    return nullptr;
}

class Snes9x2005State : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a Snes9x 2005 core state"; }
    bool HasSignature() const override { return false; }
    bool WrittenBareByRetroArch() const override { return true; }
    std::string_view ToldBareBy() const override { return "its size, its name and its layout"; }
    bool Recognises(std::span<const uint8_t> state) const override {
        return BuildOf(state) != nullptr;
    }
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override {
        offset = BuildOf(state)->workRamAt;
        size = kWorkRamSize;
        return IoStatus::Success();
    }
};

}  // namespace

const StateFormat& Snes9x2005StateFormat() {
    static const Snes9x2005State format;
    return format;
}

}  // namespace quorvane
