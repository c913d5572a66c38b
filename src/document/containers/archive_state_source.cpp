#include "document/containers/archive_state_source.h"

#include "document/containers/container_reasons.h"

namespace quorvane {

IoStatus ArchiveStateSource::Open(const Bytes& file, const std::string& wanted,
                                  const StopRequest& stop) {
    m_file = &file;
    m_state = ArchivedState{};
    IoStatus status = ListArchivedStates(file, m_states);
    if (!status.ok) {
        return status;
    }
    const ArchivedState* state = nullptr;
    if (!wanted.empty()) {
        state = FindArchivedState(m_states, wanted);
        if (state == nullptr) {
            std::string reason(kArchiveNoStateNamed);
            reason.append(wanted).append(kArchiveNoStateNamedEnd);
            for (size_t i = 0; i < m_states.size(); ++i) {
                reason.append(i == 0 ? "" : ", ").append(m_states[i].name);
            }
            return IoStatus::Failure(reason + ".");
        }
    } else if (m_states.size() == 1) {
        state = &m_states.front();
    } else {
        return IoStatus::Failure(std::string(kArchiveSeveralStates));
    }
    m_state = *state;
    status = ReadArchivedState(file, m_state.path, m_entry);
    if (status.ok) {
        status = m_entrySource.Open(m_entry, StateFileName::Other, stop);
    }
    return status;
}

IoStatus ArchiveStateSource::Commit(const FileWrite& writeFile) {
    return m_entrySource.Commit([&](const Bytes& entry, size_t, size_t end) {
        // An entry that stays as it was leaves the archive as it was.
        if (end == 0) {
            return writeFile(*m_file, 0, 0);
        }
        IoStatus status = ReplaceArchivedState(*m_file, m_state.path, entry, m_written);
        if (status.ok) {
            status = writeFile(m_written, 0, m_written.size());
        }
        if (status.ok) {
            m_wrote = true;
        }
        return status;
    });
}

std::span<const uint8_t> ArchiveStateSource::Saved() const {
    if (m_wrote) {
        return m_written;
    }
    return *m_file;
}

bool ArchiveStateSource::Close(size_t kept) {
    m_file = nullptr;
    m_wrote = false;
    const bool released = m_entrySource.Close(kept);
    const bool entry = ReleaseAbove(m_entry, kept);
    return ReleaseAbove(m_written, kept) || entry || released;
}

std::string ArchiveStateSource::Kind() const {
    return m_entrySource.Kind() + ", as \"" + m_state.name +
           "\" in the bsnes program's archive of states (.bsz)";
}

}  // namespace quorvane
