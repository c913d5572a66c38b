#include "document/containers/state_formats.h"

#include "document/containers/ares_state.h"
#include "document/containers/bsnes_state.h"
#include "document/containers/bsnes_v115_state.h"
#include "document/containers/bst_file.h"
#include "document/containers/gzip_member.h"
#include "document/containers/mednafen_state.h"
#include "document/containers/mesen_state.h"
#include "document/containers/rastate.h"
#include "document/containers/rzip.h"
#include "document/containers/snes9x2005_state.h"
#include "document/containers/snes9x_freeze.h"

namespace quorvane {

std::span<const StateFormat* const> StateFormats() {
    // bsnes v115, ares and bsnes-mercury share a signature: the rows that also look
    // at what follows it (v115's version text, ares's version string and where
    // bsnes-mercury names its profile) come before bsnes-mercury's, which takes the rest.
    // A state told by its size and a few fields comes after every signature.
    static const StateFormat* const formats[] = {
        &BstFormat(),
        &GzipFormat(),
        &RzipFormat(),
        &RastateFormat(),
        &Snes9xFreezeFormat(),
        &MednafenStateFormat(),
        &BsnesV115StateFormat(),
        &AresStateFormat(),
        &BsnesStateFormat(),
        &MesenFileFormat(),
        &Snes9x2005StateFormat(),
        &MesenStateFormat(),
    };
    return formats;
}

}  // namespace quorvane
