#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/file_system.h"

namespace quorvane {

// RetroArch's network commands as RetroArch writes and reads them: one request a
// datagram, at most one answer a request. Whoever holds the port answers, so every
// answer is parsed strictly, in place, and nothing in one sizes anything.

// Work-RAM byte A is byte 0x7E0000 + A of the console's bus.
inline constexpr uint32_t kWorkRamBusAddress = 0x7E0000;
// The most bytes one read or write request carries. RetroArch takes a little more
// in a write; at this size every request stays far below its 2047-byte datagram
// limit, beyond which it drops the rest without a word.
inline constexpr size_t kMaxRequestBytes = 512;
// Longer than any answer to a request of ours: the longest, a read of
// kMaxRequestBytes, takes three characters a byte.
inline constexpr size_t kMaxAnswerSize = 2048;

inline constexpr std::string_view kStatusRequest = "GET_STATUS";
// Answered by nothing; it pauses a running game and lets a paused one run.
inline constexpr std::string_view kPauseToggle = "PAUSE_TOGGLE";
inline constexpr std::string_view kReadCommand = "READ_CORE_MEMORY";
inline constexpr std::string_view kWriteCommand = "WRITE_CORE_MEMORY";

struct GameStatus {
    enum class State { Contentless, Playing, Paused };
    State state = State::Contentless;
    std::string system;
    std::string content;
    std::string crc32;

    // The same game: a change of content or of its checksum is another game.
    bool SameGame(const GameStatus& other) const {
        return content == other.content && crc32 == other.crc32 && system == other.system;
    }
};

// `READ_CORE_MEMORY 7e09c2 2`: the address as RetroArch echoes it, in lower-case
// hexadecimal without leading zeros.
std::string ReadRequest(uint32_t busAddress, size_t count);
// `WRITE_CORE_MEMORY 7e09c2 E7 03`, exactly: a trailing space or carriage return,
// or a token that is no byte, makes RetroArch write zeros up to the end of the
// work RAM.
std::string WriteRequest(uint32_t busAddress, std::span<const uint8_t> bytes);
std::string BusAddressText(uint32_t busAddress);

// `GET_STATUS CONTENTLESS`, or `GET_STATUS PLAYING|PAUSED system,content,crc32=hex`,
// a line feed at the end or not; nothing for anything else.
std::optional<GameStatus> ParseStatus(std::string_view answer);

// An answer to a read or write: `COMMAND address body`, the line feed at its end
// taken off; nothing when it has not that shape.
struct MemoryAnswer {
    std::string_view command;
    std::string_view address;
    std::string_view body;
};
std::optional<MemoryAnswer> SplitMemoryAnswer(std::string_view answer);

// RetroArch's own reason in an answer `-1 reason`, when it is printable text of a
// reasonable length; "" for an answer with no reason of that kind, nothing for one
// that is no error.
std::optional<std::string> ErrorOf(std::string_view body);

// The bytes of a read's answer into `bytes`, which has the size asked: upper- or
// lower-case pairs of hexadecimal digits with one space between. A failure says
// what was wrong, in words for the user.
IoStatus ParseReadBody(std::string_view body, std::span<uint8_t> bytes);
// The count of a write's answer, which must be `sent`.
IoStatus ParseWriteBody(std::string_view body, size_t sent);

}  // namespace quorvane
