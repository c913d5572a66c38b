/*
 * Finds the work RAM inside an uncompressed Snes9x freeze file. Recognises checks only the
 * signature, and Find does the rest: it checks the 14-byte header, then walks every block, reading
 * each block's 11-byte header with BlockLength. It takes the payload of the first block named RAM,
 * but only if that payload is exactly kWorkRamSize long. Snes9xFreezeFormat hands out one static
 * instance.
 */
#include "document/containers/snes9x_freeze.h"

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

// The nine-character signature, four version digits and the line feed: 9 + 4 + 1.
constexpr size_t kHeader = 14;
// Three name characters, ':', six length characters, ':'.
constexpr size_t kBlockHeader = 11;
constexpr std::string_view kWorkRam = "RAM";

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The payload length of the block header at `block`, or false if it is none.
bool BlockLength(std::span<const uint8_t> block, size_t& length) {
    // A name is three printable ASCII characters.
    for (size_t i = 0; i < 3; ++i) {
        if (block[i] < 0x20 || block[i] > 0x7E) {
            return false;
        }
    }
    if (block[3] != ':' || block[10] != ':') {
        return false;
    }
    // The long form reads bytes 6 to 9 big-endian: 00 02 00 00 gives 0x20000.
    if (block[4] == '-' && block[5] == '-') {
        length = 0;
        for (size_t i = 6; i < 10; ++i) {
            length = length << 8 | block[i];
        }
        return true;
    }
    length = 0;
    // The decimal form: "131072" gives 131072 (0x20000).
    for (size_t i = 4; i < 10; ++i) {
        if (!IsDigit(block[i])) {
            return false;
        }
        length = length * 10 + (block[i] - '0');
    }
    return true;
}

class Snes9xFreeze : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a Snes9x freeze file"; }
    bool Recognises(std::span<const uint8_t> content) const override {
        return StartsWith(content, kSnes9xFreezeSignature) ||
               StartsWith(content, kSnes9xOlderFreezeSignature);
    }
    IoStatus Find(std::span<const uint8_t> content, size_t& offset, size_t& size) const override;
};

IoStatus Snes9xFreeze::Find(std::span<const uint8_t> content, size_t& offset, size_t& size) const {
    const IoStatus damaged = IoStatus::Failure(std::string(kFreezeDamaged));
    if (content.size() < kHeader || content[kHeader - 1] != '\n') {
        return damaged;
    }
    for (size_t i = kSnes9xFreezeSignature.size(); i < kHeader - 1; ++i) {
        if (!IsDigit(content[i])) {
            return damaged;
        }
    }
    bool seen = false;
    bool found = false;
    // Every block is walked, so that a damaged one is found even after the RAM.
    size_t at = kHeader;
    while (at < content.size()) {
        size_t length = 0;
        // The size check comes first, so BlockLength may read all 11 header bytes.
        if (content.size() - at < kBlockHeader || !BlockLength(content.subspan(at), length)) {
            return damaged;
        }
        const bool ram = StartsWith(content.subspan(at), kWorkRam);
        at += kBlockHeader;
        // Subtracting rather than adding keeps a long-form length near 2^32 from overflowing `at`.
        if (content.size() - at < length) {
            return damaged;
        }
        // The first block of that name counts.
        if (ram && !seen) {
            seen = true;
            // A first RAM block of another length leaves `found` false, even if a later RAM block
            // has the right size.
            found = length == kWorkRamSize;
            offset = at;
        }
        at += length;
    }
    // Reached only after every block has parsed, so a damaged file is reported as damaged before a
    // missing RAM is.
    if (!found) {
        return IoStatus::Failure(std::string(kFreezeNoWorkRam));
    }
    size = kWorkRamSize;
    return IoStatus::Success();
}

}  // namespace

const StateFormat& Snes9xFreezeFormat() {
    static const Snes9xFreeze format;
    return format;
}

}  // namespace quorvane
