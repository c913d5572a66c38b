/*
 * Finds the picture that goes with a save state. PictureInState picks a reader by the state's
 * leading signature, trying gzip only after the plain signatures, and reads a mednafen state found
 * inside the inflated bytes. PictureBesideState looks for the state's path plus ".png" in its
 * folder's listing and decodes it. DamagedPicture and PictureNotKept build InFile findings whose
 * problem is the reason, the first with the damaged-picture wording in front. Bytes that no reader
 * recognises give an empty finding whose source is None.
 */
#include "document/pictures/state_picture.h"

#include <algorithm>
#include <memory>

#include "document/containers/bst_file.h"
#include "document/containers/byte_order.h"
#include "document/containers/gzip_member.h"
#include "document/containers/mednafen_state.h"
#include "document/containers/mesen_state.h"
#include "document/pictures/picture_readers.h"
#include "document/pictures/picture_reasons.h"
#include "document/pictures/png_file.h"

namespace quorvane {

namespace {

constexpr std::string_view kPngExtension = ".png";

// The picture of a gzip file, when what it holds is a mednafen state; a Snes9x
// freeze file keeps none. A file that does not inflate is no state the editor opens.
PictureFinding GzipStatePicture(std::span<const uint8_t> file) {
    Bytes content;
    std::unique_ptr<Packing> packing;
    // Inflating is bounded by kLargestFile; a failed inflate or content without the mednafen
    // signature gives an empty finding, source None.
    if (!GzipFormat().Unpack(file, kLargestFile, content, packing, StopRequest::Never()).ok ||
        !StartsWith(content, kMednafenStateSignature)) {
        return {};
    }
    return MednafenPicture(content);
}

}  // namespace

PictureFinding DamagedPicture(std::string_view reason) {
    PictureFinding finding;
    finding.source = PictureSource::InFile;
    finding.problem = std::string(kPictureDamaged) + std::string(reason);
    return finding;
}

PictureFinding PictureNotKept(std::string_view reason) {
    PictureFinding finding;
    finding.source = PictureSource::InFile;
    finding.problem = std::string(reason);
    return finding;
}

PictureFinding PictureInState(std::span<const uint8_t> state) {
    if (StartsWith(state, kBstFileSignature)) {
        return BstPicture(state);
    }
    if (StartsWith(state, kMesenFileSignature)) {
        return MesenPicture(state);
    }
    if (StartsWith(state, kMednafenStateSignature)) {
        return MednafenPicture(state);
    }
    if (GzipFormat().Recognises(state)) {
        return GzipStatePicture(state);
    }
    return {};
}

PictureFinding PictureBesideState(const std::string& path, FileSystem& files) {
    const std::string picturePath = path + std::string(kPngExtension);
    // For "saves/a.state1" the folder is "saves" and the name "a.state1.png"; with no slash the
    // folder is "."; "/x" leaves an empty folder, so "/" is listed.
    const size_t slash = picturePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : picturePath.substr(0, slash);
    const std::string name =
        slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    const std::vector<std::string> names = files.NamesIn(folder.empty() ? "/" : folder);
    // Existence is judged by the listing, so a missing picture is None rather than a read failure.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return {};
    }
    PictureFinding finding;
    finding.source = PictureSource::BesideFile;
    finding.file = picturePath;
    Bytes bytes;
    IoStatus status = files.Read(picturePath, bytes);
    if (!status.ok) {
        // Only a read failure gets this prefix; DecodePng's reasons carry their own wording.
        finding.problem = std::string(kPictureFileUnreadable) + status.reason;
    } else if (status = DecodePng(bytes, finding.picture); !status.ok) {
        finding.problem = status.reason;
    }
    return finding;
}

}  // namespace quorvane
