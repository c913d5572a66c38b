/*
 * Builds the text of RetroArch's read and write requests and parses the answers to status, read
 * and write requests strictly. Bus addresses are written in lower-case hexadecimal, as RetroArch
 * echoes them, so an answer's address can be compared as plain text. An answer is rejected unless
 * it is printable, exactly shaped, and its counts match what was asked. The parts that
 * SplitMemoryAnswer returns are views into the answer and last only as long as it does.
 */
#include "document/retroarch/network_commands.h"

#include <array>
#include <charconv>

#include "document/encodings.h"
#include "document/retroarch/retroarch_reasons.h"

namespace quorvane {

namespace {

constexpr std::string_view kStatusPrefix = "GET_STATUS ";
constexpr std::string_view kContentless = "CONTENTLESS";
constexpr std::string_view kChecksumPrefix = ",crc32=";
// RetroArch's own reasons are a few words; a longer text is no reason of its.
constexpr size_t kLongestReason = 80;

// Rejects control characters, carriage return and line feed included, and DEL; bytes from 0x80 up
// pass.
bool IsPrintable(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

// An empty text is not hexadecimal, so `crc32=` with nothing after it fails.
bool IsHex(std::string_view text) {
    for (char c : text) {
        if (HexDigit(c) < 0) {
            return false;
        }
    }
    return !text.empty();
}

std::string_view WithoutLineFeed(std::string_view answer) {
    if (!answer.empty() && answer.back() == '\n') {
        answer.remove_suffix(1);
    }
    return answer;
}

}  // namespace

std::string BusAddressText(uint32_t busAddress) {
    // Eight digits hold any uint32_t in base 16, so to_chars never runs out of room; for example,
    // 0x7E09C2 gives "7e09c2".
    std::array<char, 8> digits{};
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), busAddress, 16).ptr;
    return std::string(digits.data(), end);
}

std::string ReadRequest(uint32_t busAddress, size_t count) {
    return std::string(kReadCommand) + ' ' + BusAddressText(busAddress) + ' ' +
           std::to_string(count);
}

std::string WriteRequest(uint32_t busAddress, std::span<const uint8_t> bytes) {
    // Two upper-case digits per byte, each pair preceded by one space: {0xE7, 0x03} gives " E7
    // 03", with no trailing space.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string request = std::string(kWriteCommand) + ' ' + BusAddressText(busAddress);
    request.reserve(request.size() + 3 * bytes.size());
    for (uint8_t byte : bytes) {
        request += ' ';
        request += kDigits[byte >> 4];
        request += kDigits[byte & 0x0F];
    }
    return request;
}

std::optional<GameStatus> ParseStatus(std::string_view answer) {
    answer = WithoutLineFeed(answer);
    if (!answer.starts_with(kStatusPrefix) || !IsPrintable(answer)) {
        return std::nullopt;
    }
    std::string_view rest = answer.substr(kStatusPrefix.size());
    GameStatus status;
    // A contentless answer leaves the state Contentless and the other fields empty.
    if (rest == kContentless) {
        return status;
    }
    size_t space = rest.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view state = rest.substr(0, space);
    if (state == "PLAYING") {
        status.state = GameStatus::State::Playing;
    } else if (state == "PAUSED") {
        status.state = GameStatus::State::Paused;
    } else {
        return std::nullopt;
    }
    // The content's name may hold commas; the system's and the checksum cannot.
    std::string_view game = rest.substr(space + 1);
    // For example, `snes,A, B,crc32=1a2b` splits at the first comma and at the last `,crc32=`:
    // system `snes`, content `A, B`, checksum `1a2b`. The check below requires the content to hold
    // at least one character.
    size_t firstComma = game.find(',');
    size_t checksum = game.rfind(kChecksumPrefix);
    if (firstComma == std::string_view::npos || checksum == std::string_view::npos ||
        checksum <= firstComma + 1) {
        return std::nullopt;
    }
    std::string_view crc32 = game.substr(checksum + kChecksumPrefix.size());
    // At most eight hex digits, the width of a CRC-32; the system name must not be empty.
    if (firstComma == 0 || !IsHex(crc32) || crc32.size() > 8) {
        return std::nullopt;
    }
    status.system = game.substr(0, firstComma);
    status.content = game.substr(firstComma + 1, checksum - firstComma - 1);
    status.crc32 = crc32;
    return status;
}

std::optional<MemoryAnswer> SplitMemoryAnswer(std::string_view answer) {
    if (answer.empty() || answer.back() != '\n') {
        return std::nullopt;
    }
    answer.remove_suffix(1);
    if (!IsPrintable(answer)) {
        return std::nullopt;
    }
    size_t first = answer.find(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    size_t second = answer.find(' ', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    // The answer splits at its first two spaces, and the body keeps any spaces after them:
    // `READ_CORE_MEMORY 7e09c2 E7 03` gives the body `E7 03`.
    MemoryAnswer split{answer.substr(0, first), answer.substr(first + 1, second - first - 1),
                       answer.substr(second + 1)};
    if (split.command.empty() || split.address.empty() || split.body.empty()) {
        return std::nullopt;
    }
    return split;
}

std::optional<std::string> ErrorOf(std::string_view body) {
    if (body == "-1") {
        return std::string();
    }
    if (!body.starts_with("-1 ")) {
        return std::nullopt;
    }
    std::string_view reason = body.substr(3);
    // An overlong text still marks an error, but it is reported without its reason.
    if (reason.size() > kLongestReason) {
        return std::string();
    }
    return std::string(reason);
}

IoStatus ParseReadBody(std::string_view body, std::span<uint8_t> bytes) {
    size_t count = 0;
    size_t at = 0;
    // Each turn reads one pair of digits, after a single space from the second pair on, and
    // requires the pair to end the body or be followed by a space. So `E7 03` yields 2 bytes,
    // while `E703`, `E7  03` and `E7 ` all fail.
    while (at < body.size()) {
        if (count > 0) {
            if (body[at] != ' ') {
                return IoStatus::Failure(std::string(kUnreadableAnswer));
            }
            ++at;
        }
        if (at + 2 > body.size() || HexDigit(body[at]) < 0 || HexDigit(body[at + 1]) < 0 ||
            (at + 2 < body.size() && body[at + 2] != ' ')) {
            return IoStatus::Failure(std::string(kUnreadableAnswer));
        }
        // Pairs beyond the size asked for are still checked and counted but not stored, so an
        // overlong answer reports its true count below without writing past `bytes`.
        if (count < bytes.size()) {
            bytes[count] = static_cast<uint8_t>(HexDigit(body[at]) * 16 + HexDigit(body[at + 1]));
        }
        ++count;
        at += 2;
    }
    if (count != bytes.size()) {
        return IoStatus::Failure("RetroArch sent " + std::to_string(count) +
                                 " bytes of the game's memory where " +
                                 std::to_string(bytes.size()) + " were asked for.");
    }
    return IoStatus::Success();
}

IoStatus ParseWriteBody(std::string_view body, size_t sent) {
    size_t written = 0;
    // The whole body must be a decimal count: trailing text such as `2 ` fails, as does any sign
    // or a number too large for size_t.
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), written);
    if (error != std::errc() || end != body.data() + body.size() || body.starts_with('+')) {
        return IoStatus::Failure(std::string(kUnreadableAnswer));
    }
    if (written != sent) {
        return IoStatus::Failure("RetroArch wrote " + std::to_string(written) +
                                 " bytes into the game's memory where " + std::to_string(sent) +
                                 " were sent.");
    }
    return IoStatus::Success();
}

}  // namespace quorvane
