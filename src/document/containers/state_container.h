#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/containers/gzip_member.h"
#include "document/containers/rzip.h"
#include "document/containers/snes9x_freeze.h"
#include "document/file_system.h"

namespace quorvane {

// Far beyond any real state, compressed or not, and small enough to allocate: no
// layer unpacks more than this from a file.
inline constexpr size_t kMaxStateSize = size_t{8} << 20;

// The containers of today's emulators, peeled off down to the console's work RAM
// and put back on around it. The layers a file may have, outermost first:
// - a Snes9x freeze file, gzip-compressed or not;
// - a RetroArch state, RZIP-compressed or not, whose content is the core's state
//   itself or a RASTATE block container around it; the core's state must be a
//   Snes9x freeze file.
// No layer changes the length of what it wraps, so the content inside the
// compression is kept whole and the work RAM is a window into it.
class StateContainer {
  public:
    // Whether the file starts as one of these containers does; anything else is the
    // original kind of save state, whose bytes are used as they are.
    static bool Recognises(std::span<const uint8_t> file);

    // A failure's reason is for the user: the file is damaged, too large, or holds
    // no work RAM the editor can find.
    IoStatus Unwrap(std::span<const uint8_t> file);

    std::span<uint8_t> WorkRam() { return {m_content.data() + m_ramOffset, kWorkRamSize}; }
    std::span<const uint8_t> WorkRam() const {
        return {m_content.data() + m_ramOffset, kWorkRamSize};
    }

    // The file again, in the same layers with the same settings, around the work RAM
    // as it is now; into `file`, replacing what it held.
    IoStatus Wrap(Bytes& file) const;

  private:
    enum class Compression { None, Gzip, Rzip };

    IoStatus FindRetroArchCoreState();

    Compression m_compression = Compression::None;
    GzipMember m_gzip;
    RzipSettings m_rzip;
    Bytes m_content;
    size_t m_ramOffset = 0;
};

}  // namespace quorvane
