#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <utility>

#include "document/file_system.h"
#include "document/running_game.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The work RAM of a running game, of which only the fields' bytes are read. A
// commit writes every byte that differs from the game's as Open read it.
class RunningGameSource : public WorkRamSource {
  public:
    // Reads the fields' bytes of `game` as they are now. `lastKnown` is the work RAM
    // as the document last read or saved it, when the game is the document's: a byte
    // that an earlier failed save left unsettled there is taken as the document
    // knew it. `found` receives the work RAM as the document now takes it.
    IoStatus Open(RunningGame& game, std::span<const uint8_t> lastKnown, Bytes& found);
    // The game is no longer the document.
    void ForgetUnsettled() { m_unsettled.clear(); }

    uint8_t ReadByte(uint32_t offset) const override;
    void WriteByte(uint32_t offset, uint8_t value) override;
    IoStatus Commit(const FileWrite& writeFile) override;
    std::span<const uint8_t> Saved() const override { return m_ram; }
    bool Close(size_t kept) override;

    // The memory the source holds between procedures.
    size_t StorageBytes() const { return m_ram.capacity() + m_read.capacity(); }

  private:
    RunningGame* m_game = nullptr;
    // The work RAM, by address, with the writes; outside the fields it stays zero, so
    // that two reads compare by the fields.
    Bytes m_ram;
    // The work RAM as the game held it at Open.
    Bytes m_read;
    bool m_writeOutsideRam = false;
    // The bytes, by address, that a failed save wrote and could not put back. A
    // later Open finds the game holding one of them as the editor's own byte, not
    // another program's change: it takes the byte the document last knew there
    // instead, and the save writes that byte again.
    std::set<std::pair<uint32_t, uint8_t>> m_unsettled;
};

}  // namespace quorvane
