/*
 * Lets a piped state be opened as a file is. StandardInput reads the whole stream once and keeps
 * the bytes and the status. StandardInputFiles routes the path "-" to it, and passes every other
 * path, and all backup work, to the disk.
 */
#include "cli/standard_input.h"

#include <algorithm>

namespace quorvane {

IoStatus StandardInput::Read(Bytes& bytes) {
    // Only the first call reads. Later calls return the kept status and, on success, the same
    // bytes again.
    if (!m_status) {
        constexpr size_t kChunk = size_t{1} << 16;
        // Reads in 64 KiB chunks. The buffer grows by a chunk, then shrinks back to what gcount
        // reports. The loop ends at the end of the stream or once the buffer passes kLargestFile.
        while (m_in && m_bytes.size() <= kLargestFile) {
            const size_t size = m_bytes.size();
            m_bytes.resize(size + kChunk);
            m_in.read(reinterpret_cast<char*>(m_bytes.data() + size), kChunk);
            m_bytes.resize(size + static_cast<size_t>(std::max<std::streamsize>(m_in.gcount(), 0)));
        }
        if (m_bytes.size() > kLargestFile) {
            m_status = IoStatus::Failure(
                "Standard input holds more than 64 MiB, the most the editor reads. No single "
                "save state is that large.");
        } else if (m_in.bad()) {
            m_status = IoStatus::Failure("Standard input could not be read.");
        } else {
            m_status = IoStatus::Success();
        }
    }
    if (m_status->ok) {
        bytes = m_bytes;
    }
    return *m_status;
}

IoStatus StandardInputFiles::Read(const std::string& path, Bytes& bytes, FileIdentity& identity) {
    if (!IsInput(path)) {
        return m_disk.Read(path, bytes, identity);
    }
    // Standard input has no file identity, so an empty one is returned.
    identity = FileIdentity{};
    return m_input->Read(bytes);
}

IoStatus StandardInputFiles::Write(const std::string& path, const Bytes& bytes, size_t first,
                                   size_t end, const CheckedFile& checked, FileIdentity& identity) {
    if (IsInput(path)) {
        // "-" is refused here before the disk is asked, so a piped state is never written.
        return IoStatus::Failure("A state read from standard input cannot be saved.");
    }
    return m_disk.Write(path, bytes, first, end, checked, identity);
}

IoStatus StandardInputFiles::WriteBackup(const std::string& folder, const std::string& file,
                                         const Bytes& bytes, std::string& backup) {
    return m_disk.WriteBackup(folder, file, bytes, backup);
}

void StandardInputFiles::EndBackup(const std::string& backup, bool saved) {
    m_disk.EndBackup(backup, saved);
}

std::vector<std::string> StandardInputFiles::NamesIn(const std::string& folder) {
    return m_disk.NamesIn(folder);
}

}  // namespace quorvane
