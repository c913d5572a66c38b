/*
 * Derives the work-RAM ranges a running game is read through and written by. The field map's
 * ranges are merged where they lie close and are built once and cached. Sorted changed addresses
 * become runs of consecutive bytes.
 */
#include "document/running_game.h"

#include <algorithm>
#include <vector>

#include "document/field_map.h"
#include "document/work_ram_source.h"

namespace quorvane {

namespace {

// Reading the few bytes between two fields costs less than a request of its own.
constexpr uint32_t kLargestGapRead = 64;

std::vector<RamRange> MergeFieldRanges() {
    std::vector<RamRange> spans;
    for (const Field& field : kFieldMap) {
        spans.push_back(RamRange{field.offset - kWorkRamOffset, field.width});
    }
    std::sort(spans.begin(), spans.end(),
              [](const RamRange& a, const RamRange& b) { return a.address < b.address; });
    std::vector<RamRange> merged;
    for (const RamRange& span : spans) {
        // Touching or overlapping spans merge too. For example, a span at 0x10 of size 2 ends at
        // 0x12 and takes one at 0x50 of size 1, since 0x50 <= 0x12 + 64, giving size 0x51 - 0x10 =
        // 0x41.
        if (!merged.empty() &&
            span.address <= merged.back().address + merged.back().size + kLargestGapRead) {
            // The max keeps a span that lies inside the previous one from shrinking it.
            uint32_t end =
                std::max(merged.back().address + merged.back().size, span.address + span.size);
            merged.back().size = end - merged.back().address;
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

}  // namespace

std::span<const RamRange> FieldRamRanges() {
    static const std::vector<RamRange> ranges = MergeFieldRanges();
    return ranges;
}

std::vector<RamRange> RunsOf(std::span<const uint32_t> addresses) {
    std::vector<RamRange> runs;
    for (uint32_t address : addresses) {
        // The addresses must come sorted and without repeats. For example, 5, 6, 7, 9 give {5, 3}
        // and {9, 1}.
        if (!runs.empty() && runs.back().address + runs.back().size == address) {
            ++runs.back().size;
        } else {
            runs.push_back(RamRange{address, 1});
        }
    }
    return runs;
}

}  // namespace quorvane
