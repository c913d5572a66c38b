/*
 * Finds the emulator core's state inside RetroArch's RASTATE block container. Rastate::Find checks
 * the version byte after the signature, then walks the blocks and reports the payload of the first
 * "MEM " block as offset and size. Recognises checks only the signature, so a damaged container or
 * one of another version is refused by Find.
 */
#include "document/containers/rastate.h"

#include <algorithm>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr uint8_t kKnownVersion = 1;
constexpr size_t kBlockHeader = 8;
constexpr std::string_view kCoreState = "MEM ";
constexpr std::string_view kEnd = "END ";

class Rastate : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::Blocks; }
    std::string_view Name() const override { return "RetroArch's block wrapper (RASTATE)"; }
    bool Recognises(std::span<const uint8_t> content) const override {
        return StartsWith(content, kRastateSignature);
    }
    IoStatus Find(std::span<const uint8_t> content, size_t& offset, size_t& size) const override;
    bool HoldsOnlyCoreStates() const override { return true; }
    std::string_view HoldsNoState() const override { return kOtherCore; }
};

IoStatus Rastate::Find(std::span<const uint8_t> content, size_t& offset, size_t& size) const {
    if (content.size() < kRastateSignature.size() + 1) {
        return IoStatus::Failure(std::string(kRastateDamaged));
    }
    // The version byte sits right after the seven-character signature, at offset 7.
    if (content[kRastateSignature.size()] != kKnownVersion) {
        return IoStatus::Failure(std::string(kRastateVersion));
    }
    bool found = false;
    // Every block is walked, to the end block or the end of the content, so that a
    // damaged one is found even after the core's state.
    size_t at = kRastateSignature.size() + 1;
    while (at < content.size()) {
        if (content.size() - at < kBlockHeader) {
            return IoStatus::Failure(std::string(kRastateDamaged));
        }
        // The span is taken before at moves past the header, so it starts at the block's id and
        // StartsWith compares that id.
        std::span<const uint8_t> block = content.subspan(at);
        const size_t length = ReadLittleEndian(content, at + 4, 4);
        at += kBlockHeader;
        if (content.size() - at < length) {
            return IoStatus::Failure(std::string(kRastateDamaged));
        }
        // The END block's length is checked before the walk stops, and nothing after it is looked
        // at.
        if (StartsWith(block, kEnd)) {
            break;
        }
        if (!found && StartsWith(block, kCoreState)) {
            found = true;
            // The payload starts after the 8-byte header. A second MEM block later on is walked
            // but ignored.
            offset = at;
            size = length;
        }
        // The padding of the last block may be missing.
        const size_t padded = (length + 7) / 8 * 8;
        // A payload of 13 bytes is padded to 16. If only 13 bytes remain, the walk moves past them
        // and the loop ends.
        at += std::min(padded, content.size() - at);
    }
    if (!found) {
        return IoStatus::Failure(std::string(kRastateNoCoreState));
    }
    // A MEM block of length 0 is found but holds nothing to edit.
    if (size == 0) {
        return IoStatus::Failure(std::string(kRastateEmptyCoreState));
    }
    return IoStatus::Success();
}

}  // namespace

const StateFormat& RastateFormat() {
    static const Rastate format;
    return format;
}

}  // namespace quorvane
