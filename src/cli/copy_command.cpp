/*
 * Copies field values from one state to others. ParseCopy reads the files, each with the --entry
 * given before it, and the field names after --only or panel names after --panel. ChosenFields
 * checks those names and picks the fields in the window's order. Copy reads the chosen values from
 * the first file, then for each later file changes only the values that differ, through
 * ChangeState, with one session per file.
 */
#include "cli/copy_command.h"

#include <optional>
#include <vector>

#include "cli/command_support.h"
#include "cli/state_changes.h"
#include "cli/state_command.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

constexpr std::string_view kCopyUsage =
    "copy takes a state to copy from and states to copy to, then --only NAME... or "
    "--panel PANEL... (see quorvane-state --help)";

struct CopiedFile {
    std::string path;
    std::string entry;
};

struct CopyRequest {
    std::vector<CopiedFile> files;
    std::vector<std::string> only;
    std::vector<std::string> panels;
    TerminalAnswers answers;
    bool dryRun = false;
};

// The value of an option given as "--name=VALUE" or as "--name VALUE", the latter
// taking the next argument.
std::optional<std::string> OptionValue(std::span<const std::string> arguments, size_t& at,
                                       std::string_view name) {
    // This gives nothing when the argument is not this option, an empty string for a bare name
    // given last, and otherwise the value. `at` is moved past a value taken from the next
    // argument. "--entryX" does not match, since '=' must follow the name.
    const std::string& argument = arguments[at];
    if (argument == name) {
        if (at + 1 < arguments.size()) {
            return arguments[++at];
        }
        return std::string();
    }
    if (argument.starts_with(name) && argument.size() > name.size() &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

int CopyMisuse(std::ostream& err, const std::string& problem) {
    ReportProblem(err, {}, problem + " (see quorvane-state --help)");
    return kMisused;
}

std::optional<CopyRequest> ParseCopy(std::span<const std::string> arguments, std::ostream& err) {
    CopyRequest request;
    std::string entry;
    // Once a bare --only or --panel is seen, this points at its list.
    std::vector<std::string>* listed = nullptr;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (std::optional<std::string> named = OptionValue(arguments, at, "--entry")) {
            if (named->empty()) {
                CopyMisuse(err, "--entry takes the name of a state");
                return std::nullopt;
            }
            entry = *named;
        } else if (argument.starts_with("--only=") || argument.starts_with("--panel=")) {
            // One name given as a part of its option may stand anywhere, before the
            // files too: "--panel=Ammo --panel=Cannon FROM TO".
            const bool only = argument.starts_with("--only=");
            // An attached name goes into its list wherever it stands; the other kind of list must
            // still be empty.
            std::vector<std::string>& list = only ? request.only : request.panels;
            const std::vector<std::string>& other = only ? request.panels : request.only;
            if (!other.empty()) {
                CopyMisuse(err, "copy takes --only or --panel, not both");
                return std::nullopt;
            }
            list.push_back(argument.substr(argument.find('=') + 1));
        } else if (argument == "--only" || argument == "--panel") {
            std::vector<std::string>& list = argument == "--only" ? request.only : request.panels;
            // A bare --only after a bare --panel, or the reverse, is refused.
            if (listed != nullptr && listed != &list) {
                CopyMisuse(err, "copy takes --only or --panel, not both");
                return std::nullopt;
            }
            listed = &list;
        } else if (argument == "--dry-run") {
            request.dryRun = true;
        } else if (argument == "--without-backup") {
            request.answers.saveWithoutBackup = true;
        } else if (argument == "--save-over-changes") {
            request.answers.saveOverChanges = true;
        } else if (listed != nullptr) {
            listed->push_back(argument);
        } else if (argument.starts_with("--")) {
            CopyMisuse(err, "copy takes no option \"" + VisibleText(argument) + "\"");
            return std::nullopt;
        } else {
            request.files.push_back(CopiedFile{argument, entry});
        }
    }
    // Fewer than two files, or a bare --only or --panel with no names after it, gets the usage
    // message.
    if (request.files.size() < 2 || (listed != nullptr && listed->empty())) {
        ReportProblem(err, {}, std::string(kCopyUsage));
        return std::nullopt;
    }
    return request;
}

// The fields that the request names, in the window's order; nothing, with the
// names that match none reported, where one is unknown.
std::optional<std::vector<const WindowField*>> ChosenFields(const CopyRequest& request,
                                                            std::ostream& err) {
    // Every unknown field or panel name is reported before the request is refused, not only the
    // first.
    bool unknown = false;
    for (const std::string& name : request.only) {
        if (FindField(name) == nullptr) {
            ReportProblem(err, {}, UnknownFieldProblem(name));
            unknown = true;
        }
    }
    for (const std::string& panel : request.panels) {
        // The distinct panel names in window order, listed in the message when a panel is unknown.
        std::string panels;
        bool found = false;
        for (const WindowField& field : WindowFields()) {
            found = found || SameName(field.panel, panel);
            if (panels.find("\"" + field.panel + "\"") == std::string::npos) {
                panels += (panels.empty() ? "\"" : ", \"") + field.panel + "\"";
            }
        }
        if (!found) {
            ReportProblem(
                err, {},
                "no panel is named \"" + VisibleText(panel) + "\"; the panels are " + panels);
            unknown = true;
        }
    }
    if (unknown) {
        return std::nullopt;
    }
    std::vector<const WindowField*> fields;
    for (const WindowField& field : WindowFields()) {
        const bool named =
            std::any_of(request.only.begin(), request.only.end(),
                        [&](const std::string& name) { return FindField(name) == &field; });
        const bool onPanel =
            std::any_of(request.panels.begin(), request.panels.end(),
                        [&](const std::string& panel) { return SameName(field.panel, panel); });
        // With neither --only nor --panel every field is copied; otherwise a field is copied if a
        // name finds it or it sits on a named panel.
        if ((request.only.empty() && request.panels.empty()) || named || onPanel) {
            fields.push_back(&field);
        }
    }
    return fields;
}

}  // namespace

int Copy(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder) {
    const std::optional<CopyRequest> request = ParseCopy(arguments, err);
    if (!request) {
        return kMisused;
    }
    const std::optional<std::vector<const WindowField*>> fields = ChosenFields(*request, err);
    if (!fields) {
        return kMisused;
    }
    const CopiedFile& from = request->files.front();
    std::vector<Assignment> copied;
    {
        // The source is opened with no answers and only read; its problems are reported after
        // Close as well as on a failed open.
        StateSession session(backupFolder, {});
        if (!session.Open(from.path, from.entry)) {
            ReportSessionProblems(err, from.path, session);
            return kFailed;
        }
        session.Close();
        ReportSessionProblems(err, from.path, session);
        for (const WindowField* field : *fields) {
            // A value the window does not take is skipped with a report, and the other fields are
            // still copied.
            if (session.Unrecognised(*field)) {
                ReportProblem(err, from.path,
                              field->name + " is not copied: its value " + session.Shown(*field) +
                                  " is none that the window takes");
                continue;
            }
            std::string value = session.Value(*field);
            // An option-group value that matches none of the field's options is skipped; the value
            // text itself is what follows "is not copied:" in the report.
            if (field->kind == FieldKind::OptionGroup && FindOption(*field, value) == nullptr) {
                ReportProblem(err, from.path, field->name + " is not copied: " + value);
                continue;
            }
            copied.push_back(Assignment{field, std::move(value)});
        }
    }
    int status = kSucceeded;
    for (const CopiedFile& to : std::span(request->files).subspan(1)) {
        // Each target has its own session, with the answers from the command line.
        StateSession session(backupFolder, request->answers);
        if (!session.Open(to.path, to.entry)) {
            ReportSessionProblems(err, to.path, session);
            // A target that cannot be opened marks the command failed, but the targets after it
            // are still changed.
            status = kFailed;
            continue;
        }
        std::vector<Assignment> changes;
        for (const Assignment& assignment : copied) {
            // Only values that differ from the target's are passed on, so a target that already
            // holds them all gets an empty list of changes.
            if (session.Value(*assignment.field) != assignment.value) {
                changes.push_back(assignment);
            }
        }
        if (!ChangeState(session, to.path, changes, request->dryRun, out, err)) {
            status = kFailed;
        }
    }
    return status;
}

}  // namespace quorvane
