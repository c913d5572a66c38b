/*
 * Unpacks the bsnes program's .bst. It checks the 12-byte header, run-length decodes the state
 * that follows it, and keeps the preview length and every byte after the coded state in a
 * BstPreview. Packing later codes the edited state again and writes its new length. It appends the
 * kept bytes unchanged, so the preview and anything after it survive an edit.
 */
#include "document/containers/bst_file.h"

#include <string>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/run_length.h"

namespace quorvane {

namespace {

// Signature, N and P, 4 bytes each.
constexpr size_t kHeader = 12;

IoStatus Damaged() {
    return IoStatus::Failure(std::string(kBstDamaged));
}

class BstPreview : public Packing {
  public:
    // Only N changes; P and the bytes after the state are written as they were read.
    bool Pack(std::span<const uint8_t> content, Bytes& file) const override {
        const Bytes state = EncodeRunLength(content);
        file.assign(kBstFileSignature.begin(), kBstFileSignature.end());
        AppendLittleEndian(file, state.size(), 4);
        AppendLittleEndian(file, previewLength, 4);
        file.insert(file.end(), state.begin(), state.end());
        file.insert(file.end(), rest.begin(), rest.end());
        // Fails when the new coded state's length does not fit the 32-bit N field.
        return state.size() <= UINT32_MAX;
    }

    // P as read: it is written back and never checked against the bytes in rest.
    uint32_t previewLength = 0;
    // Everything after the coded state: the preview, and anything after it.
    Bytes rest;
};

class Bst : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::Compression; }
    std::string_view Name() const override { return "the bsnes program's file (.bst)"; }
    bool Recognises(std::span<const uint8_t> file) const override {
        return StartsWith(file, kBstFileSignature);
    }
    IoStatus Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                    std::unique_ptr<Packing>& packing, const StopRequest& stop) const override;
    std::string_view HoldsNoState() const override { return kBstNoState; }
};

IoStatus Bst::Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                     std::unique_ptr<Packing>& packing, const StopRequest&) const {
    if (file.size() < kHeader) {
        return Damaged();
    }
    const uint64_t stateLength = ReadLittleEndian(file, 4, 4);
    // The subtraction cannot wrap, because the file holds at least 12 bytes here.
    if (stateLength > file.size() - kHeader) {
        return Damaged();
    }
    // When the coded state has 8 bytes or more, they are read as a number and checked against
    // limit before any decoding. A state announcing more than the limit fails as too large, not as
    // damaged.
    if (stateLength >= 8 && ReadLittleEndian(file, kHeader, 8) > limit) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    // Decoding fails, giving Damaged, when the coded bytes do not decode within limit.
    std::optional<Bytes> state = DecodeRunLength(file.subspan(kHeader, stateLength), limit);
    if (!state) {
        return Damaged();
    }
    auto kept = std::make_unique<BstPreview>();
    // Bytes 8 to 11 fit 32 bits, so the cast loses nothing.
    kept->previewLength = static_cast<uint32_t>(ReadLittleEndian(file, 8, 4));
    // Starts right after the coded state, so the preview and any bytes after it are kept together.
    kept->rest.assign(file.begin() + static_cast<std::ptrdiff_t>(kHeader + stateLength),
                      file.end());
    // The outputs are set only here, after every check has passed.
    content = std::move(*state);
    packing = std::move(kept);
    return IoStatus::Success();
}

}  // namespace

const StateFormat& BstFormat() {
    static const Bst format;
    return format;
}

}  // namespace quorvane
