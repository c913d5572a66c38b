#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "document/file_system.h"
#include "document/stop_request.h"

namespace quorvane {

// The console's work RAM, whole, as every format carries it.
inline constexpr size_t kWorkRamSize = 0x20000;

// Where a format stands in a file: a compression around everything else, a block
// container around an emulator core's state, or the core's state itself, which
// holds the work RAM. A file's layers come in this order, each kind at most once,
// and end with a core's state.
enum class FormatLayer { Compression, Blocks, CoreState };

// What a compression kept from unpacking a file: enough to pack its content back
// the same way (the same container, settings and kind of stream).
class Packing {
  public:
    virtual ~Packing() = default;
    // `content` packed, into `file` (replacing what it held).
    virtual bool Pack(std::span<const uint8_t> content, Bytes& file) const = 0;
};

// One format of save state, or of a layer around one. Each is recognised by its
// signature alone; a file that carries one is read as that format or refused with
// the reason, never read as something else. A failure's reason is for the user:
// it names what the file is and what is wrong with it.
class StateFormat {
  public:
    virtual ~StateFormat() = default;

    virtual FormatLayer Layer() const = 0;
    // What the layer is, as the user knows it: "a Snes9x freeze file", "gzip
    // compression".
    virtual std::string_view Name() const = 0;
    // Whether `bytes` start with the format's signature, or, for a core's state that
    // has none, are of one of its sizes and hold what every such state holds.
    virtual bool Recognises(std::span<const uint8_t> bytes) const = 0;
    // A core's state without a signature is told by its size and what every such
    // state holds, which a file of another kind could still match: it is read only
    // inside a container that holds nothing but a core's state.
    virtual bool HasSignature() const { return true; }
    // Whether all this layer holds is a core's state, so that one told by its size
    // alone may be read inside it: RetroArch's containers, not gzip.
    virtual bool HoldsOnlyCoreStates() const { return false; }
    // Whether RetroArch before 1.9, which wrote a core's state as the whole file with
    // no container, wrote this format: a core's state without a signature is then
    // read as a file of its own where the file's name is one RetroArch gives states.
    virtual bool WrittenBareByRetroArch() const { return false; }
    // What tells such a core's state as a file of its own, for the user: "its size,
    // its name and its layout".
    virtual std::string_view ToldBareBy() const { return {}; }

    // A compression: unpacks `file` into `content` (replacing what it held), at most
    // `limit` bytes of it. Asked to stop, it gives up between two streams: Stopped.
    virtual IoStatus Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                            std::unique_ptr<Packing>& packing, const StopRequest& stop) const;
    // A block container or a core's state: finds what it holds, [offset, offset +
    // size) of `bytes`: the core's state, or the work RAM (kWorkRamSize bytes).
    // Layers never change the length of what they hold, so what is inside is a
    // window into the same bytes.
    virtual IoStatus Find(std::span<const uint8_t> bytes, size_t& offset, size_t& size) const;

    // Why a compression or block container whose content is none of the formats
    // that may stand inside it cannot be read.
    virtual std::string_view HoldsNoState() const;
};

}  // namespace quorvane
