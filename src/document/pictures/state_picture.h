#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/file_system.h"

namespace quorvane {

// A picture of the game as an emulator kept it with a state: rows from the top,
// each pixel 0xRRGGBB.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Where a state's picture was looked for, and what came of it.
enum class PictureSource {
    None,        // this kind of state keeps no picture, and none lies beside it
    InFile,      // in the state's own bytes (the bsnes program, Mesen 2, mednafen)
    BesideFile,  // in a PNG file beside the state (RetroArch: NAME.state1.png)
};

struct PictureFinding {
    PictureSource source = PictureSource::None;
    // BesideFile: the picture file's path.
    std::string file;
    // The picture, where it could be read; empty pixels otherwise.
    Picture picture;
    // Why a picture that should be there cannot be shown ("The picture is damaged:
    // …"), for the tooltip where it would be; empty where it was read, or where none
    // is kept.
    std::string problem;

    bool Shown() const { return !picture.pixels.empty(); }
};

// The picture that `state` holds, the bytes of one state as its file holds them
// (in an archive of states, the entry's bytes). Never fails: a damaged picture is
// a finding with a problem, and a state that keeps none is PictureSource::None.
PictureFinding PictureInState(std::span<const uint8_t> state);

// The picture that an emulator keeps beside the state at `path` (RetroArch's
// `path`.png), read through `files`; PictureSource::None where there is no such file.
PictureFinding PictureBesideState(const std::string& path, FileSystem& files);

}  // namespace quorvane
