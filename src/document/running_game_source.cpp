/*
 * Presents a running game's work RAM as a document source. Open reads the fields' ranges into
 * zeroed RAM and keeps that as m_read. Commit writes through the game only the bytes that differ
 * from m_read. Bytes that a failed write could not put back are remembered, so that a later Open
 * takes the document's last known byte for them. Open must come before Commit, which uses m_game.
 */
#include "document/running_game_source.h"

#include <vector>

namespace quorvane {

IoStatus RunningGameSource::Open(RunningGame& game, std::span<const uint8_t> lastKnown,
                                 Bytes& found) {
    m_game = &game;
    m_ram.assign(kWorkRamSize, 0);
    IoStatus status = game.Read(FieldRamRanges(), m_ram);
    if (!status.ok) {
        return status;
    }
    // m_read keeps the game's own byte, so that a byte replaced below differs from it and the next
    // Commit writes it again.
    m_read.assign(m_ram.begin(), m_ram.end());
    // A byte counts as the editor's leftover only while the game still holds the value the failed
    // save wrote. An empty lastKnown keeps every byte as read.
    for (const auto& [address, value] : m_unsettled) {
        if (m_ram[address] == value && address < lastKnown.size()) {
            m_ram[address] = lastKnown[address];
        }
    }
    found.assign(m_ram.begin(), m_ram.end());
    return status;
}

uint8_t RunningGameSource::ReadByte(uint32_t offset) const {
    size_t address = RamAddress(offset);
    return address < kWorkRamSize ? m_ram[address] : 0;
}

void RunningGameSource::WriteByte(uint32_t offset, uint8_t value) {
    size_t address = RamAddress(offset);
    if (address == kWorkRamSize) {
        m_writeOutsideRam = true;
    } else {
        m_ram[address] = value;
    }
}

// Only the bytes that differ from the game's, as Open read them, are written.
IoStatus RunningGameSource::Commit(const FileWrite&) {
    if (m_writeOutsideRam) {
        return IoStatus::Failure(kOutsideWorkRam);
    }
    std::vector<uint32_t> changed;
    for (uint32_t address = 0; address < m_ram.size(); ++address) {
        if (m_ram[address] != m_read[address]) {
            changed.push_back(address);
        }
    }
    std::vector<RamRange> unsettled;
    IoStatus status = m_game->Write(RunsOf(changed), m_ram, m_read, unsettled);
    if (status.ok) {
        // The game holds every byte of the document now, checked.
        m_unsettled.clear();
    }
    // Each entry records the value this save tried to write, which the game may now hold.
    for (const RamRange& range : unsettled) {
        for (uint32_t address = range.address; address < range.address + range.size; ++address) {
            m_unsettled.emplace(address, m_ram[address]);
        }
    }
    return status;
}

bool RunningGameSource::Close(size_t) {
    m_game = nullptr;
    m_writeOutsideRam = false;
    // Reports that no storage was released.
    return false;
}

}  // namespace quorvane
