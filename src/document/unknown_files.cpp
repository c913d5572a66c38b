#include "document/unknown_files.h"

#include <string_view>
#include <vector>

#include "document/containers/byte_order.h"
#include "document/state_file_kinds.h"
#include "document/zsnes_state.h"

namespace quorvane {

namespace {

struct LooksLike {
    std::string_view start;
    std::string_view reason;
};

// Files that players keep beside their states, and states of emulators the editor
// does not read, by what they start with.
constexpr LooksLike kLooksLike[] = {
    {std::string_view("PK\x05\x06", 4), "This is an empty ZIP archive, not a save state."},
    {"\x89PNG\r\n\x1A\n", "This is a PNG picture, not a save state."},
    {"\xFF\xD8\xFF", "This is a JPEG picture, not a save state."},
};

// "The editor reads the save states of A, B and C.", from the kinds' table, so that
// an emulator added there is named here too.
std::string ReadsStatesOf() {
    const std::vector<std::string_view> emulators = StateFileEmulators();
    std::string sentence = "The editor reads the save states of ";
    for (size_t i = 0; i < emulators.size(); ++i) {
        if (i > 0) {
            sentence += i + 1 == emulators.size() ? " and " : ", ";
        }
        sentence += emulators[i];
    }
    return sentence + ".";
}

// A zlib stream's two header bytes: deflate with a window of at most 32 KiB, and a
// check that makes them a multiple of 31.
bool IsZlibStream(std::span<const uint8_t> file) {
    return file.size() >= 2 && (file[0] & 0x0F) == 8 && (file[0] >> 4) <= 7 &&
           (file[0] * 256 + file[1]) % 31 == 0;
}

std::string_view LooksLikeReason(std::span<const uint8_t> file) {
    if (file.empty()) {
        return "This file is empty.";
    }
    for (const LooksLike& kind : kLooksLike) {
        if (StartsWith(file, kind.start)) {
            return kind.reason;
        }
    }
    if (IsZlibStream(file)) {
        return "This is a zlib stream without the header of any save state the editor reads.";
    }
    return "This file does not start as a save state that the editor reads.";
}

}  // namespace

std::optional<std::string> NotAZsnesState(std::span<const uint8_t> file) {
    if (StartsWith(file, kZsnesSignature)) {
        return std::nullopt;
    }
    return std::string(LooksLikeReason(file)) + "\r" + ReadsStatesOf();
}

}  // namespace quorvane
