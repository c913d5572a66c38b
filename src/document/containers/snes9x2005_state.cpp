#include "document/containers/snes9x2005_state.h"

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

const Build* BuildOf(std::span<const uint8_t> state) {
    for (const Build& build : kBuilds) {
        if (state.size() == build.size) {
            return &build;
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
