#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/file_system.h"
#include "document/work_ram_source.h"

namespace quorvane {

// A file of the original kind of save state, addressed byte for byte. Past the end
// of a short file a read yields 0; a write past it extends the file, filling the
// gap with zero bytes. A commit writes the range that the writes changed.
class PlainFileSource : public WorkRamSource {
  public:
    // The file's bytes as read; they are copied.
    void Open(std::span<const uint8_t> file);

    uint8_t ReadByte(uint32_t offset) const override;
    void WriteByte(uint32_t offset, uint8_t value) override;
    IoStatus Commit(const FileWrite& writeFile) override;
    std::span<const uint8_t> Saved() const override { return m_bytes; }
    bool Close(size_t kept) override;

  private:
    Bytes m_bytes;
    size_t m_originalSize = 0;
    // The range that writes may have changed since Open: [first, end).
    size_t m_changedFirst = SIZE_MAX;
    size_t m_changedEnd = 0;
};

}  // namespace quorvane
