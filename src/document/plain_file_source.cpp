/*
 * Keeps a copy of a state file's bytes and tracks the span that writes altered, [m_changedFirst,
 * m_changedEnd), so that Commit hands writeFile only that range. SIZE_MAX with 0 means nothing
 * changed.
 */
#include "document/plain_file_source.h"

#include <algorithm>

namespace quorvane {

void PlainFileSource::Open(std::span<const uint8_t> file) {
    m_bytes.assign(file.begin(), file.end());
    m_originalSize = m_bytes.size();
    m_changedFirst = SIZE_MAX;
    m_changedEnd = 0;
}

uint8_t PlainFileSource::ReadByte(uint32_t offset) const {
    return offset < m_bytes.size() ? m_bytes[offset] : 0;
}

void PlainFileSource::WriteByte(uint32_t offset, uint8_t value) {
    if (offset >= m_bytes.size()) {
        // The zero bytes of the gap are new too.
        m_changedFirst = std::min(m_changedFirst, m_bytes.size());
        m_bytes.resize(size_t{offset} + 1, 0);
    }
    // A byte at or past the original size counts as changed even when it is written as zero,
    // because the file did not hold it.
    if (m_bytes[offset] != value || offset >= m_originalSize) {
        m_bytes[offset] = value;
        m_changedFirst = std::min(m_changedFirst, size_t{offset});
        m_changedEnd = std::max(m_changedEnd, size_t{offset} + 1);
    }
}

IoStatus PlainFileSource::Commit(const FileWrite& writeFile) {
    // A file that grew is written from its first change to its new end.
    size_t end = m_bytes.size() > m_originalSize ? m_bytes.size() : m_changedEnd;
    size_t first = std::min(m_changedFirst, end);
    IoStatus status = writeFile(m_bytes, first, end);
    if (status.ok) {
        // Only a successful commit resets the range; after a failure it is kept, so the next
        // commit writes it again.
        m_originalSize = m_bytes.size();
        m_changedFirst = SIZE_MAX;
        m_changedEnd = 0;
    }
    return status;
}

bool PlainFileSource::Close(size_t kept) {
    m_originalSize = 0;
    m_changedFirst = SIZE_MAX;
    m_changedEnd = 0;
    return ReleaseAbove(m_bytes, kept);
}

}  // namespace quorvane
