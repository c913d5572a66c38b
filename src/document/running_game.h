#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "document/file_system.h"

namespace quorvane {

// A run of the console's work-RAM bytes: addresses [address, address + size).
struct RamRange {
    uint32_t address;
    uint32_t size;

    bool operator==(const RamRange&) const = default;
};

// A game that runs in an emulator, whose work RAM a document may be. `ram` is the
// whole work RAM, indexed by address; only the bytes of the ranges are read or
// written.
class RunningGame {
  public:
    virtual ~RunningGame() = default;

    // Fills the ranges of `ram` with the game's bytes as they are now. A failure's
    // reason is for the user.
    virtual IoStatus Read(std::span<const RamRange> ranges, std::span<uint8_t> ram) = 0;
    // Writes the ranges of `ram` into the game, in order, and checks that the game
    // holds them. The first failure ends it: nothing after it is written, and what
    // was written is put back as `before` has it, where the source still can. The
    // ranges that may hold `ram`'s bytes after a failure go into `unsettled`.
    virtual IoStatus Write(std::span<const RamRange> ranges, std::span<const uint8_t> ram,
                           std::span<const uint8_t> before, std::vector<RamRange>& unsettled) = 0;
};

// The work-RAM ranges that hold every field of the field map, in address order;
// fields a few bytes apart share a range.
std::span<const RamRange> FieldRamRanges();

// The runs of consecutive addresses among `addresses` (sorted, without repeats).
std::vector<RamRange> RunsOf(std::span<const uint32_t> addresses);

}  // namespace quorvane
