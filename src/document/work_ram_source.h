#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "document/containers/state_format.h"
#include "document/file_system.h"

namespace quorvane {

// The field map's offsets are those of the original kind of save state, which holds
// the console's work RAM whole from this offset on; in every other source the field
// at offset F is the work-RAM byte at address F - kWorkRamOffset.
inline constexpr uint32_t kWorkRamOffset = 0xC13;

// The work-RAM address of a field map offset; kWorkRamSize for an offset outside
// the work RAM.
inline size_t RamAddress(uint32_t offset) {
    if (offset < kWorkRamOffset || offset - kWorkRamOffset >= kWorkRamSize) {
        return kWorkRamSize;
    }
    return offset - kWorkRamOffset;
}

inline constexpr const char* kOutsideWorkRam = "A field lies outside the work RAM.";

// Writes the file the document was opened from, checked as it was opened: `bytes`,
// which differ from it only in [first, end).
using FileWrite = std::function<IoStatus(const Bytes& bytes, size_t first, size_t end)>;

// Where an open document's bytes come from and go to, addressed by the field map's
// offsets: a file of the original kind, the core state inside a container, a
// running game. The document chooses one when it opens and keeps it until it
// closes; writes are collected in it until the commit.
class WorkRamSource {
  public:
    virtual ~WorkRamSource() = default;

    // Past what the source holds a read yields 0.
    virtual uint8_t ReadByte(uint32_t offset) const = 0;
    virtual void WriteByte(uint32_t offset, uint8_t value) = 0;
    // A byte that holds one code, not a set of bits.
    virtual void WriteCode(uint32_t offset, uint8_t value) { WriteByte(offset, value); }

    // Makes what was written lasting, all or nothing: a source kept in a file hands
    // the file's new bytes to `writeFile`; a game takes them itself.
    virtual IoStatus Commit(const FileWrite& writeFile) = 0;
    // What the source now holds as a whole, once committed: the file's bytes, or the
    // game's work RAM.
    virtual std::span<const uint8_t> Saved() const = 0;

    // Forgets what was opened and written; storage above `kept` bytes is given back.
    // Whether any was.
    virtual bool Close(size_t kept) = 0;
};

// Gives `storage` back if it holds more than `kept` bytes; whether it did.
inline bool ReleaseAbove(Bytes& storage, size_t kept) {
    if (storage.capacity() <= kept) {
        return false;
    }
    Bytes().swap(storage);
    return true;
}

}  // namespace quorvane
