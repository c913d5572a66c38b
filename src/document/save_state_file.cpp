#include "document/save_state_file.h"

#include <algorithm>

namespace quorvane {

void SaveStateFile::SetPath(std::string path, std::string title) {
    m_path = std::move(path);
    m_title = std::move(title);
}

IoStatus SaveStateFile::Open(const std::string& path) {
    Close();
    Bytes bytes;
    IoStatus status = m_fileSystem.Read(path, bytes);
    if (!status.ok) {
        return status;
    }
    m_original = bytes;
    m_bytes = std::move(bytes);
    m_openPath = path;
    m_open = true;
    return status;
}

uint8_t SaveStateFile::ReadByte(uint32_t offset) const {
    return offset < m_bytes.size() ? m_bytes[offset] : 0;
}

int16_t SaveStateFile::ReadWord(uint32_t offset) const {
    auto word = static_cast<uint16_t>(ReadByte(offset) | (ReadByte(offset + 1) << 8));
    return static_cast<int16_t>(word);
}

void SaveStateFile::WriteByte(uint32_t offset, uint8_t value) {
    if (offset >= m_bytes.size()) {
        m_bytes.resize(size_t{offset} + 1, 0);
    }
    m_bytes[offset] = value;
}

void SaveStateFile::WriteWord(uint32_t offset, int16_t value) {
    auto word = static_cast<uint16_t>(value);
    WriteByte(offset, static_cast<uint8_t>(word & 0xFF));
    WriteByte(offset + 1, static_cast<uint8_t>(word >> 8));
}

IoStatus SaveStateFile::Commit() {
    if (!m_open) {
        return IoStatus::Failure("The file is not open.");
    }
    size_t common = std::min(m_original.size(), m_bytes.size());
    size_t first = 0;
    while (first < common && m_original[first] == m_bytes[first]) {
        ++first;
    }
    size_t end = m_bytes.size();
    if (end == m_original.size()) {
        while (end > first && m_original[end - 1] == m_bytes[end - 1]) {
            --end;
        }
    }
    IoStatus status = m_fileSystem.Write(m_openPath, m_bytes, first, end);
    if (status.ok) {
        m_original = m_bytes;
    }
    return status;
}

void SaveStateFile::Close() {
    m_open = false;
    m_openPath.clear();
    m_original.clear();
    m_bytes.clear();
}

}  // namespace quorvane
