#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/containers/state_format.h"
#include "document/file_system.h"
#include "document/stop_request.h"

namespace quorvane {

// What a file's name tells of it: one that RetroArch gives its states may be a
// core's state with nothing around it, as RetroArch before 1.9 wrote them.
enum class StateFileName { Other, RetroArchState };

// Far beyond any real state, compressed or not, and small enough to allocate: no
// layer unpacks more than this from a file.
inline constexpr size_t kMaxStateSize = size_t{8} << 20;

// A save state of today's emulators, peeled down to the console's work RAM through
// the layers StateFormats() lists, and put back together around it: a compression,
// then a block container, then the emulator core's state, each there or not, the
// core's state always. No layer changes the length of what it holds, so the
// content inside the compression is kept whole and the work RAM is a window into
// it.
class StateContainer {
  public:
    // Whether the file starts as one of these formats does, or, named as RetroArch
    // names states, is a bare core's state that RetroArch wrote; anything else is the
    // original kind of save state, whose bytes are used as they are.
    static bool Recognises(std::span<const uint8_t> file,
                           StateFileName name = StateFileName::Other);

    // A failure's reason is for the user: the file is damaged, too large, or holds
    // no work RAM the editor can find. Asked to stop, it gives up unpacking:
    // Stopped.
    IoStatus Unwrap(std::span<const uint8_t> file, StateFileName name = StateFileName::Other,
                    const StopRequest& stop = StopRequest::Never());

    std::span<uint8_t> WorkRam() { return {m_content.data() + m_ramOffset, kWorkRamSize}; }
    std::span<const uint8_t> WorkRam() const {
        return {m_content.data() + m_ramOffset, kWorkRamSize};
    }

    // The file again, in the same layers with the same settings, around the work RAM
    // as it is now; into `file`, replacing what it held.
    IoStatus Wrap(Bytes& file) const;

    // What the file was unwrapped as, the core's state first, then each layer around
    // it: "a bsnes-mercury state, in RetroArch's block wrapper (RASTATE), in
    // RetroArch's compression (RZIP)"; a core's state without a signature, the whole
    // file, says what told it: "a Snes9x 2005 core state, recognised by its size, its
    // name and its layout".
    std::string Kind() const;

    // Forgets the state, giving back its storage if it is above `kept` bytes;
    // whether it gave any back.
    bool ReleaseLargeStorage(size_t kept);

  private:
    // The layers found, outermost first.
    std::vector<const StateFormat*> m_layers;
    // Null when the file is not compressed.
    std::unique_ptr<Packing> m_packing;
    Bytes m_content;
    size_t m_ramOffset = 0;
};

}  // namespace quorvane
