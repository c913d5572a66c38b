#include "document/containers/gzip_member.h"

#include <zlib.h>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/zlib_stream.h"

namespace quorvane {

namespace {

// The header: magic, method (8, deflate), flags, modification time (4 bytes), extra
// flags, operating system; then the optional parts that the flags announce.
constexpr uint8_t kMagic[] = {0x1F, 0x8B};
constexpr size_t kFixedHeader = 10;
constexpr size_t kTrailer = 8;  // CRC-32 and length of the content, little-endian
constexpr uint8_t kDeflate = 8;
constexpr uint8_t kHeaderCrc = 0x02;
constexpr uint8_t kExtra = 0x04;
constexpr uint8_t kName = 0x08;
constexpr uint8_t kComment = 0x10;
constexpr uint8_t kReservedFlags = 0xE0;
// The extra flags name the level zlib used: 2 the slowest, 4 the fastest.
constexpr uint8_t kSlowest = 2;
constexpr uint8_t kFastest = 4;

// The length of the header at the start of `file`, or 0 if it is no valid header.
size_t HeaderLength(std::span<const uint8_t> file) {
    if (file.size() < kFixedHeader || file[0] != kMagic[0] || file[1] != kMagic[1] ||
        file[2] != kDeflate || (file[3] & kReservedFlags) != 0) {
        return 0;
    }
    const uint8_t flags = file[3];
    size_t at = kFixedHeader;
    if (flags & kExtra) {
        if (file.size() - at < 2) {
            return 0;
        }
        size_t length = ReadLittleEndian(file, at, 2);
        at += 2;
        if (file.size() - at < length) {
            return 0;
        }
        at += length;
    }
    for (uint8_t text : {kName, kComment}) {
        if (flags & text) {
            while (at < file.size() && file[at] != 0) {
                ++at;
            }
            if (at == file.size()) {
                return 0;
            }
            ++at;
        }
    }
    if (flags & kHeaderCrc) {
        if (file.size() - at < 2) {
            return 0;
        }
        at += 2;
    }
    return at;
}

class GzipMember : public Packing {
  public:
    bool Pack(std::span<const uint8_t> content, Bytes& file) const override;

    Bytes header;
    int level = 0;
    Bytes trailing;
};

class Gzip : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::Compression; }
    std::string_view Name() const override { return "gzip compression"; }
    bool Recognises(std::span<const uint8_t> file) const override;
    IoStatus Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                    std::unique_ptr<Packing>& packing, const StopRequest& stop) const override;
    std::string_view HoldsNoState() const override { return kGzipNoState; }
};

bool Gzip::Recognises(std::span<const uint8_t> file) const {
    return file.size() >= 2 && file[0] == kMagic[0] && file[1] == kMagic[1];
}

// Whether the header at the start of `file`, `length` bytes long, carries a
// checksum of its own that does not match it.
bool HeaderCrcFails(std::span<const uint8_t> file, size_t length) {
    if ((file[3] & kHeaderCrc) == 0) {
        return false;
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data(), static_cast<uInt>(length - 2));
    return ReadLittleEndian(file, length - 2, 2) != (crc & 0xFFFF);
}

IoStatus Gzip::Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                      std::unique_ptr<Packing>& packing, const StopRequest& stop) const {
    const size_t header = HeaderLength(file);
    if (header == 0) {
        return IoStatus::Failure(std::string(kGzipDamaged));
    }
    // Members follow one another and are read as one stream, as gzip reads them;
    // bytes after the last that start no member are kept as they are. A file may
    // hold millions of them, empty ones too: each costs its own bytes and no more.
    InflatedBytes inflated(content);
    size_t at = 0;
    do {
        if (stop.Asked()) {
            return IoStatus::Stopped();
        }
        std::span<const uint8_t> member = file.subspan(at);
        const size_t length = HeaderLength(member);
        if (length == 0) {
            return IoStatus::Failure(std::string(kGzipDamaged));
        }
        if (HeaderCrcFails(member, length)) {
            return IoStatus::Failure(std::string(kGzipHeaderCrc));
        }
        const size_t start = inflated.size();
        size_t consumed = 0;
        InflateResult result =
            inflated.Append(member.subspan(length), kRawDeflate, limit - start, consumed);
        if (result == InflateResult::TooLarge) {
            return IoStatus::Failure(std::string(kTooLarge));
        }
        const size_t trailer = length + consumed;
        if (result != InflateResult::Ok || member.size() - trailer < kTrailer) {
            return IoStatus::Failure(std::string(kGzipDamaged));
        }
        const size_t produced = inflated.size() - start;
        const auto crc = static_cast<uint32_t>(
            crc32(crc32(0, nullptr, 0), inflated.data() + start, static_cast<uInt>(produced)));
        if (ReadLittleEndian(member, trailer, 4) != crc ||
            ReadLittleEndian(member, trailer + 4, 4) != (produced & 0xFFFFFFFF)) {
            return IoStatus::Failure(std::string(kGzipDamaged));
        }
        at += trailer + kTrailer;
    } while (at < file.size() && Recognises(file.subspan(at)));
    if (inflated.size() == 0) {
        return IoStatus::Failure(std::string(kGzipEmpty));
    }
    auto member = std::make_unique<GzipMember>();
    member->header.assign(file.begin(), file.begin() + static_cast<long>(header));
    const uint8_t extraFlags = file[8];
    member->level = extraFlags == kSlowest   ? Z_BEST_COMPRESSION
                    : extraFlags == kFastest ? Z_BEST_SPEED
                                             : Z_DEFAULT_COMPRESSION;
    member->trailing.assign(file.begin() + static_cast<long>(at), file.end());
    packing = std::move(member);
    return IoStatus::Success();
}

bool GzipMember::Pack(std::span<const uint8_t> content, Bytes& file) const {
    file.assign(header.begin(), header.end());
    if (!DeflateStream(content, kRawDeflate, level, file)) {
        return false;
    }
    const uLong crc =
        crc32(crc32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size()));
    AppendLittleEndian(file, crc, 4);
    AppendLittleEndian(file, content.size(), 4);
    file.insert(file.end(), trailing.begin(), trailing.end());
    return true;
}

}  // namespace

const StateFormat& GzipFormat() {
    static const Gzip format;
    return format;
}

}  // namespace quorvane
