/*
 * Works through the work RAM that its StateContainer unwraps from the file. It tracks whether any
 * byte changed and whether a write fell outside the RAM. Commit wraps and writes the whole file
 * again only after a change. Saved gives either those new bytes or the original ones. Close clears
 * the flags and frees large storage. Open must come first, because Commit and Saved use m_file.
 */
#include "document/containers/container_source.h"

namespace quorvane {

IoStatus ContainerSource::Open(const Bytes& file, StateFileName name, const StopRequest& stop) {
    m_file = &file;
    return m_container.Unwrap(file, name, stop);
}

uint8_t ContainerSource::ReadByte(uint32_t offset) const {
    size_t address = RamAddress(offset);
    // An address not below kWorkRamSize reads as 0.
    return address < kWorkRamSize ? m_container.WorkRam()[address] : 0;
}

void ContainerSource::WriteByte(uint32_t offset, uint8_t value) {
    size_t address = RamAddress(offset);
    // A write at address kWorkRamSize is only recorded here; the next commit then fails.
    if (address == kWorkRamSize) {
        m_writeOutsideRam = true;
    } else if (uint8_t& byte = m_container.WorkRam()[address]; byte != value) {
        byte = value;
        m_ramChanged = true;
    }
}

IoStatus ContainerSource::Commit(const FileWrite& writeFile) {
    if (m_writeOutsideRam) {
        return IoStatus::Failure(kOutsideWorkRam);
    }
    if (!m_ramChanged) {
        // Without changes the original bytes are passed, with an offset and length of 0.
        return writeFile(*m_file, 0, 0);
    }
    // The compressed bytes may all differ, and may be fewer than before.
    IoStatus status = m_container.Wrap(m_wrapped);
    if (status.ok) {
        status = writeFile(m_wrapped, 0, m_wrapped.size());
    }
    if (status.ok) {
        m_ramChanged = false;
        m_wrote = true;
    }
    return status;
}

std::span<const uint8_t> ContainerSource::Saved() const {
    if (m_wrote) {
        return m_wrapped;
    }
    return *m_file;
}

bool ContainerSource::Close(size_t kept) {
    m_file = nullptr;
    m_ramChanged = false;
    m_writeOutsideRam = false;
    m_wrote = false;
    const bool released = m_container.ReleaseLargeStorage(kept);
    // ReleaseLargeStorage is called first so that it always runs. Written inside the ||, it would
    // be skipped whenever ReleaseAbove returned true.
    return ReleaseAbove(m_wrapped, kept) || released;
}

}  // namespace quorvane
