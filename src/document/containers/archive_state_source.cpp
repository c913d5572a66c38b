/*
 * Opens one state of a state archive and edits the work RAM inside it. Open lists the archive's
 * states, picks one by the wanted name (or the sole state), copies its entry out and opens that
 * entry through a ContainerSource as a loose state file. Commit hands the entry source a writer
 * that rebuilds the whole archive around the changed entry. Saved and Commit read the caller's
 * bytes through m_file, so they need a successful Open first, and Close drops that pointer and the
 * buffers above the kept size.
 */
#include "document/containers/archive_state_source.h"

#include "document/containers/archived_state_match.h"
#include "document/containers/container_reasons.h"
#include "document/visible_text.h"

namespace quorvane {

IoStatus ArchiveStateSource::Open(const Bytes& file, const std::string& wanted,
                                  const StopRequest& stop) {
    m_file = &file;
    // Cleared first, so that after a failed Open, State() gives no state left over from an earlier
    // one.
    m_state = ArchivedState{};
    IoStatus status = ListArchivedStates(file, m_states);
    if (!status.ok) {
        return status;
    }
    const ArchivedState* state = nullptr;
    if (!wanted.empty()) {
        const ArchivedStateMatch match = MatchArchivedState(m_states, wanted);
        state = match.state;
        // Several states matched: the reason quotes each candidate's place, so the user can retry
        // with one of them.
        if (!match.candidates.empty()) {
            std::string reason(kArchiveStateNameShared);
            reason.append(VisibleText(wanted)).append(kArchiveStateNameSharedEnd);
            for (size_t i = 0; i < match.candidates.size(); ++i) {
                reason.append(i == 0 ? "\"" : ", \"")
                    .append(VisibleText(match.candidates[i]->path))
                    .append("\"");
            }
            return IoStatus::Failure(reason + ".");
        }
        if (state == nullptr) {
            std::string reason(kArchiveNoStateNamed);
            reason.append(VisibleText(wanted)).append(kArchiveNoStateNamedEnd);
            // Names that read alike get their place in parentheses after them; the other names are
            // listed alone.
            const std::vector<bool> alike = NamesThatLookAlike(m_states);
            for (size_t i = 0; i < m_states.size(); ++i) {
                reason.append(i == 0 ? "\"" : ", \"").append(VisibleText(m_states[i].name));
                reason.append(alike[i] ? "\" (" + VisibleText(m_states[i].path) + ")" : "\"");
            }
            return IoStatus::Failure(reason + ".");
        }
    } else if (m_states.size() == 1) {
        state = &m_states.front();
    } else {
        return IoStatus::Failure(std::string(kArchiveSeveralStates));
    }
    // A copy, so State() and Kind() keep working from m_state.
    m_state = *state;
    status = ReadArchivedState(file, m_state.path, m_entry);
    if (status.ok) {
        status = m_entrySource.Open(m_entry, StateFileName::Other, stop);
    }
    return status;
}

IoStatus ArchiveStateSource::Commit(const FileWrite& writeFile) {
    // The entry source calls back with the entry's bytes and an end; the end is 0 when the entry
    // stayed as it was.
    return m_entrySource.Commit([&](const Bytes& entry, size_t, size_t end) {
        // An entry that stays as it was leaves the archive as it was.
        if (end == 0) {
            return writeFile(*m_file, 0, 0);
        }
        // The rebuilt archive goes into m_written, and m_wrote is set only once the write
        // succeeded, so after a failed write Saved still gives the file as read.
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
    // The entry source and m_entry are released into locals first, so the short-circuiting ||
    // cannot skip them; the result is true if any of the three released memory.
    return ReleaseAbove(m_written, kept) || entry || released;
}

std::string ArchiveStateSource::Kind() const {
    return m_entrySource.Kind() + ", as \"" + VisibleText(m_state.name) + "\" (" +
           VisibleText(m_state.path) + ") in the bsnes program's archive of states (.bsz)";
}

}  // namespace quorvane
