/*
 * Describes and exports a state's picture. PictureLine and PictureJson describe a PictureFinding
 * for show's text and JSON output. WritePicture opens one state in a session, takes its picture
 * and closes the session. It then encodes the picture as PNG and passes it to WriteWhole.
 * WriteWhole writes to a temporary file beside the target and renames it over the target only once
 * writing succeeded.
 */
#include "cli/picture_command.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "cli/state_command.h"
#include "document/pictures/png_file.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// The sign placed between width and height in a size such as 256×240.
constexpr std::string_view kTimes = "\u00D7";

std::string Size(const PictureFinding& finding) {
    return std::to_string(finding.picture.width) + std::string(kTimes) +
           std::to_string(finding.picture.height);
}

// Only the file's own name is shown, not its folder.
std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Writes `bytes` to `path` all or nothing: into a new file beside it, renamed over
// it once complete. The reason where it failed; empty where it did not.
std::string WriteWhole(const std::string& path, const Bytes& bytes) {
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // The temporary name is the target's name with a suffix, so it lies in the same folder, where
    // a rename can replace the target.
    temporary += ".quorvane-part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing before the check means a failure to flush the last bytes also counts as failure.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write the picture there";
        }
    }
    std::error_code failed;
    std::filesystem::rename(temporary, target, failed);
    // When the rename fails, the finished temporary file is removed and the system's message
    // becomes the reason.
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return failed.message();
    }
    return {};
}

}  // namespace

std::string PictureLine(const PictureFinding& finding) {
    if (finding.Shown()) {
        return Size(finding) +
               (finding.source == PictureSource::BesideFile
                    ? ", beside the file (" + VisibleText(NameOf(finding.file)) + ")"
                    : ", in the file");
    }
    // With no problem, the state simply has no picture. With a problem, a picture was looked for
    // but could not be had.
    return finding.problem.empty() ? "none" : "missing (" + finding.problem + ")";
}

Json PictureJson(const PictureFinding& finding) {
    Json picture = Json::object();
    // An unshown picture gets only "found", plus "problem" when there is one, and no size.
    if (!finding.Shown()) {
        picture["found"] = finding.problem.empty() ? "none" : "missing";
        if (!finding.problem.empty()) {
            picture["problem"] = finding.problem;
        }
        return picture;
    }
    const bool beside = finding.source == PictureSource::BesideFile;
    picture["found"] = beside ? "beside the file" : "in the file";
    picture["width"] = finding.picture.width;
    picture["height"] = finding.picture.height;
    if (beside) {
        picture["file"] = VisibleText(finding.file);
    }
    return picture;
}

int WritePicture(const CommandLine& line, CommandContext& context) {
    const FirstState split = SplitFirstState(line);
    const std::optional<std::vector<StateSource>> sources = StatesOf(split.state, context.err);
    if (!sources) {
        return kMisused;
    }
    // Exactly one state and one non-empty output path are required; several states or extra
    // operands are misuse.
    if (sources->size() != 1 || split.rest.size() != 1 || split.rest.front().empty()) {
        return Misuse(context.err, "picture takes a state and the PNG file to write");
    }
    const StateSource& source = sources->front();
    const std::string& out = split.rest.front();
    std::error_code unknown;
    // The state is compared with the output path both as text and by file system identity. An
    // error from equivalent, for example when the PNG does not exist yet, counts as not the same
    // file.
    if (!source.IsStandardInput() &&
        (out == source.path || std::filesystem::equivalent(source.path, out, unknown))) {
        Report(context.err, out, "the picture is never written over the state itself");
        return kFailed;
    }
    StateSession session(context.backupFolder, {}, &context.input);
    if (!OpenSource(session, source)) {
        ReportProblems(context.err, source.Name(), session);
        return kFailed;
    }
    const PictureFinding finding = session.Picture();
    // The session is closed before the PNG is written, and problems from opening and closing are
    // reported even when a picture was found.
    session.Close();
    ReportProblems(context.err, source.Name(), session);
    if (!finding.Shown()) {
        Report(context.err, source.Name(),
               finding.problem.empty()
                   ? "this kind of state keeps no picture, and none lies beside it"
                   : finding.problem);
        return kFailed;
    }
    if (std::string problem = WriteWhole(out, EncodePng(finding.picture)); !problem.empty()) {
        Report(context.err, out, problem);
        return kFailed;
    }
    return kSucceeded;
}

}  // namespace quorvane
