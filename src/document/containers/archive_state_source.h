#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/containers/container_source.h"
#include "document/containers/state_archive.h"
#include "document/file_system.h"
#include "document/stop_request.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The work RAM of one state in the bsnes program's archive of a game's states (.bsz).
// The state's entry is read through the layers of a loose .bst file; a commit that
// changed the work RAM writes the whole archive again, that entry alone rewritten.
class ArchiveStateSource : public WorkRamSource {
  public:
    // Lists the states in `file`, the archive's bytes as read, which stay where they
    // are, unchanged, while the source is open, and opens the one `wanted` names (as
    // MatchArchivedState finds it), or the only one where `wanted` is empty. A
    // failure's reason is for the user; asked to stop, it gives up unpacking: Stopped.
    IoStatus Open(const Bytes& file, const std::string& wanted, const StopRequest& stop);
    // The states the archive held at the last Open, newest first, even where it failed.
    const std::vector<ArchivedState>& States() const { return m_states; }
    // The state opened.
    const ArchivedState& State() const { return m_state; }

    uint8_t ReadByte(uint32_t offset) const override { return m_entrySource.ReadByte(offset); }
    void WriteByte(uint32_t offset, uint8_t value) override {
        m_entrySource.WriteByte(offset, value);
    }
    IoStatus Commit(const FileWrite& writeFile) override;
    std::span<const uint8_t> Saved() const override;
    bool Close(size_t kept) override;
    std::string Kind() const;

  private:
    const Bytes* m_file = nullptr;
    std::vector<ArchivedState> m_states;
    ArchivedState m_state;
    // The state's entry as the archive holds it, and the work RAM inside it.
    Bytes m_entry;
    ContainerSource m_entrySource;
    // The archive around the rewritten entry, once a commit wrote it.
    Bytes m_written;
    bool m_wrote = false;
};

}  // namespace quorvane
