/*
 * Decodes and encodes bsnes's run-length code. DecodeRunLength reads the 64-bit decoded length and
 * refuses it if it exceeds the limit. It then expands groups until exactly that many bytes are
 * out, refusing any group that would overshoot the length or read past the code. EncodeRunLength
 * writes only one-byte words. It gathers pending literal bytes and writes them out before each
 * run, or once 128 have gathered.
 */
#include "document/containers/run_length.h"

#include <algorithm>

#include "document/containers/byte_order.h"

namespace quorvane {

namespace {

constexpr size_t kLengthSize = 8;
constexpr size_t kShortestRun = 4;
// Seven control bits give runs of 4 to 131 one-byte words.
constexpr size_t kLongestRun = 127 + kShortestRun;
constexpr size_t kLongestLiteral = 128;

}  // namespace

std::optional<Bytes> DecodeRunLength(std::span<const uint8_t> code, size_t limit, size_t wordSize) {
    if (code.size() < kLengthSize) {
        return std::nullopt;
    }
    const uint64_t length = ReadLittleEndian(code, 0, kLengthSize);
    if (length > limit) {
        return std::nullopt;
    }
    // A run's count starts from 4 bytes. With 2-byte words that is 4 / 2 = 2 words, so control
    // 0x83 repeats (3 + 2) * 2 = 10 bytes; with 1-byte words it repeats 7.
    const size_t shortestRun = kShortestRun / wordSize;
    Bytes bytes;
    // Each byte of code gives at most 33 bytes, so a length beyond that is no reason
    // to ask for the room.
    bytes.reserve(std::min<uint64_t>(length, code.size() * (kLongestRun / 2 + 1)));
    size_t at = kLengthSize;
    // A length of 0 decodes to no bytes after the 8-byte header. Because no group may pass the
    // length, the loop ends exactly on it.
    while (bytes.size() < length) {
        if (at >= code.size()) {
            return std::nullopt;
        }
        const uint8_t control = code[at++];
        if (control < 128) {
            // Control 5 with 2-byte words copies 12 bytes as they are.
            const size_t count = (control + 1u) * wordSize;
            if (code.size() - at < count || length - bytes.size() < count) {
                return std::nullopt;
            }
            bytes.insert(bytes.end(), code.begin() + static_cast<std::ptrdiff_t>(at),
                         code.begin() + static_cast<std::ptrdiff_t>(at + count));
            at += count;
        } else {
            const size_t count = ((control & 127u) + shortestRun) * wordSize;
            if (code.size() - at < wordSize || length - bytes.size() < count) {
                return std::nullopt;
            }
            const size_t start = bytes.size();
            bytes.resize(start + count);
            for (size_t filled = 0; filled < count; filled += wordSize) {
                std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(at), wordSize,
                            bytes.begin() + static_cast<std::ptrdiff_t>(start + filled));
            }
            at += wordSize;
        }
    }
    return bytes;
}

Bytes EncodeRunLength(std::span<const uint8_t> bytes) {
    Bytes code;
    AppendLittleEndian(code, bytes.size(), kLengthSize);
    size_t literalStart = 0;
    size_t literals = 0;
    // The control byte literals - 1 maps 1 to 128 pending bytes onto 0 to 127. The literal start
    // then moves past the bytes written.
    auto flush = [&] {
        code.push_back(static_cast<uint8_t>(literals - 1));
        code.insert(code.end(), bytes.begin() + static_cast<std::ptrdiff_t>(literalStart),
                    bytes.begin() + static_cast<std::ptrdiff_t>(literalStart + literals));
        literalStart += literals;
        literals = 0;
    };
    while (literalStart + literals < bytes.size()) {
        const size_t at = literalStart + literals;
        size_t same = 1;
        // A run stops at 131 bytes: 200 equal bytes become a run of 131 (0xFF) and then one of 69
        // (0xC1).
        while (at + same < bytes.size() && bytes[at + same] == bytes[at] && same < kLongestRun) {
            ++same;
        }
        // A short run adds only its first byte to the literals. Scanning resumes at the next byte,
        // so two equal bytes become two literals.
        if (same < kShortestRun) {
            if (++literals == kLongestLiteral) {
                flush();
            }
        } else {
            if (literals > 0) {
                flush();
            }
            // Ten equal bytes give 0x86 followed by the byte.
            code.push_back(static_cast<uint8_t>(128 | (same - kShortestRun)));
            code.push_back(bytes[at]);
            literalStart += same;
        }
    }
    if (literals > 0) {
        flush();
    }
    return code;
}

}  // namespace quorvane
