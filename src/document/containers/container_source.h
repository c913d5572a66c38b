#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/containers/state_container.h"
#include "document/file_system.h"
#include "document/stop_request.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The work RAM inside the core state of a file in one of today's containers. The
// file's bytes stay as read; a commit that changed the work RAM rewrites the whole
// file in the same layers, and one that did not writes nothing new.
class ContainerSource : public WorkRamSource {
  public:
    // Unwraps `file`, the file's bytes as read, which stay where they are, unchanged,
    // while the source is open; `name` is what the file's name tells. A failure's
    // reason is for the user; asked to stop, it gives up unpacking: Stopped.
    IoStatus Open(const Bytes& file, StateFileName name, const StopRequest& stop);

    uint8_t ReadByte(uint32_t offset) const override;
    void WriteByte(uint32_t offset, uint8_t value) override;
    IoStatus Commit(const FileWrite& writeFile) override;
    std::span<const uint8_t> Saved() const override;
    bool Close(size_t kept) override;
    std::string Kind() const { return m_container.Kind(); }

  private:
    const Bytes* m_file = nullptr;
    StateContainer m_container;
    bool m_ramChanged = false;
    bool m_writeOutsideRam = false;
    // The file around the changed work RAM, once a commit wrote it.
    Bytes m_wrapped;
    bool m_wrote = false;
};

}  // namespace quorvane
