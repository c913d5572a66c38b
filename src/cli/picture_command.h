#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/command_support.h"
#include "cli/state_json.h"
#include "document/pictures/state_picture.h"

namespace quorvane {

// What show says of a state's picture after "Picture: ": "256×240, in the file",
// "320×240, beside the file (game.state1.png)", "none", or "missing (REASON)".
std::string PictureLine(const PictureFinding& finding);
// The same facts for show --json: "found" ("in the file", "beside the file", "none"
// or "missing"), "width" and "height", "file" beside, "problem" missing.
Json PictureJson(const PictureFinding& finding);

// picture: writes the state's picture as a PNG file.
int WritePicture(const CommandLine& line, CommandContext& context);

}  // namespace quorvane
