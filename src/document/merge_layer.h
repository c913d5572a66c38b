#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "document/field_map.h"
#include "document/file_system.h"
#include "document/work_ram_source.h"

namespace quorvane {

// Saving over a document that another program changed, on top of whichever source
// holds it: while merging, the mapped bytes read and written are those the document
// was read from or last saved to, which the window shows, so that the writes come
// out as the user's changes alone. End then carries onto the source, as it is now,
// only the fields whose bytes those writes changed, and of those only the ones
// `mayWrite` allows: whole numbers and codes whole, bit sets bit by bit, maps byte
// by byte. Every other byte keeps the newer value. Bytes outside the field map go
// to the source at once.
class MergeLayer : public WorkRamSource {
  public:
    // The mapped bytes of `source` as the document now holds them, as the base of
    // a later merge.
    void RecordBase(const WorkRamSource& source);

    void Begin(WorkRamSource& source);
    void End(const std::function<bool(const Field&)>& mayWrite);
    // The source the merge lies over.
    WorkRamSource& Source() const { return *m_source; }

    uint8_t ReadByte(uint32_t offset) const override;
    void WriteByte(uint32_t offset, uint8_t value) override;
    // Marks the byte, so that End carries it whole, whatever the source holds there.
    void WriteCode(uint32_t offset, uint8_t value) override;
    IoStatus Commit(const FileWrite& writeFile) override { return m_source->Commit(writeFile); }
    std::span<const uint8_t> Saved() const override { return m_source->Saved(); }
    bool Close(size_t kept) override { return m_source->Close(kept); }

  private:
    WorkRamSource* m_source = nullptr;
    // The mapped bytes, in the order of the field map, as the document was read or
    // last saved; while merging, m_mine holds the writes made onto them.
    Bytes m_base;
    Bytes m_mine;
    // The mapped bytes written as codes while merging, in the same order.
    std::vector<bool> m_codes;
};

}  // namespace quorvane
