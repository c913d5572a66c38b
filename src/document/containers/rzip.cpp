#include "document/containers/rzip.h"

#include <zlib.h>

#include <algorithm>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/zlib_stream.h"

namespace quorvane {

namespace {

constexpr size_t kVersionAt = 6;
constexpr size_t kHeader = 20;
constexpr uint8_t kKnownVersion = 1;
// RetroArch compresses its chunks at zlib's default level; the format does not
// record it.
constexpr int kLevel = Z_DEFAULT_COMPRESSION;
// More than a zlib stream adds to its content, and than deflating asks to have.
constexpr size_t kChunkRoom = 4096;

IoStatus Damaged() {
    return IoStatus::Failure(std::string(kRzipDamaged));
}

class RzipSettings : public Packing {
  public:
    bool Pack(std::span<const uint8_t> content, Bytes& file) const override;

    uint8_t version = 1;
    uint32_t chunkSize = 0;
    // The size of the file unpacked, which packing the content again comes near.
    size_t fileSize = 0;
};

class Rzip : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::Compression; }
    std::string_view Name() const override { return "RetroArch's compression (RZIP)"; }
    bool Recognises(std::span<const uint8_t> file) const override {
        return StartsWith(file, kRzipSignature);
    }
    IoStatus Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                    std::unique_ptr<Packing>& packing, const StopRequest& stop) const override;
    bool HoldsOnlyCoreStates() const override { return true; }
    std::string_view HoldsNoState() const override { return kRzipNoState; }
};

IoStatus Rzip::Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                      std::unique_ptr<Packing>& packing, const StopRequest& stop) const {
    if (file.size() < kHeader || file[kVersionAt + 1] != '#') {
        return Damaged();
    }
    if (file[kVersionAt] != kKnownVersion) {
        return IoStatus::Failure(std::string(kRzipVersion));
    }
    const uint64_t chunkSize = ReadLittleEndian(file, 8, 4);
    const uint64_t total = ReadLittleEndian(file, 12, 8);
    if (total > limit) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    if (chunkSize == 0) {
        return Damaged();
    }
    if (total == 0) {
        return IoStatus::Failure(std::string(file.size() == kHeader ? kRzipEmpty : kRzipDamaged));
    }
    // The content grows chunk by chunk, so a header that claims much more than its
    // chunks hold allocates no more than they do.
    InflatedBytes inflated(content);
    size_t at = kHeader;
    while (inflated.size() < total) {
        if (stop.Asked()) {
            return IoStatus::Stopped();
        }
        if (file.size() - at < 4) {
            return Damaged();
        }
        const uint64_t length = ReadLittleEndian(file, at, 4);
        at += 4;
        if (file.size() - at < length) {
            return Damaged();
        }
        const size_t expected =
            static_cast<size_t>(std::min<uint64_t>(chunkSize, total - inflated.size()));
        const size_t start = inflated.size();
        size_t consumed = 0;
        InflateResult result =
            inflated.Append(file.subspan(at, length), kZlibStream, expected, consumed);
        if (result != InflateResult::Ok || inflated.size() - start != expected ||
            consumed != length) {
            return Damaged();
        }
        at += length;
    }
    if (at != file.size()) {
        return Damaged();
    }
    auto settings = std::make_unique<RzipSettings>();
    settings->version = file[kVersionAt];
    settings->chunkSize = static_cast<uint32_t>(chunkSize);
    settings->fileSize = file.size();
    packing = std::move(settings);
    return IoStatus::Success();
}

bool RzipSettings::Pack(std::span<const uint8_t> content, Bytes& file) const {
    // Room for the file as it was and a chunk's worst case more, taken at once: grown
    // stream by stream, a file of millions of small chunks would at one moment hold
    // its old storage and twice as much new.
    file.clear();
    file.reserve(fileSize + 2 * size_t{chunkSize} + kChunkRoom);
    file.assign(kRzipSignature.begin(), kRzipSignature.end());
    file.push_back(version);
    file.push_back('#');
    AppendLittleEndian(file, chunkSize, 4);
    AppendLittleEndian(file, content.size(), 8);
    for (size_t done = 0; done < content.size(); done += chunkSize) {
        const size_t length = std::min<size_t>(chunkSize, content.size() - done);
        const size_t lengthAt = file.size();
        AppendLittleEndian(file, 0, 4);
        if (!DeflateStream(content.subspan(done, length), kZlibStream, kLevel, file)) {
            return false;
        }
        WriteLittleEndian(file, lengthAt, file.size() - lengthAt - 4, 4);
    }
    return true;
}

}  // namespace

const StateFormat& RzipFormat() {
    static const Rzip format;
    return format;
}

}  // namespace quorvane
