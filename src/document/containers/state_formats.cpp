#include "document/containers/state_formats.h"

#include "document/containers/ares_state.h"
#include "document/containers/bsnes_state.h"
#include "document/containers/gzip_member.h"
#include "document/containers/mednafen_state.h"
#include "document/containers/rastate.h"
#include "document/containers/rzip.h"
#include "document/containers/snes9x_freeze.h"

namespace quorvane {

std::span<const StateFormat* const> StateFormats() {
    // ares and bsnes share a signature: ares's row, which also looks at the version
    // string after it and at where bsnes names its profile, comes first.
    static const StateFormat* const formats[] = {
        &GzipFormat(),          &RzipFormat(),      &RastateFormat(),    &Snes9xFreezeFormat(),
        &MednafenStateFormat(), &AresStateFormat(), &BsnesStateFormat(),
    };
    return formats;
}

}  // namespace quorvane
