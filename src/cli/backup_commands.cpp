/*
 * Lists and restores the backups that saves kept of a state file. ReadBackups reads the file, then
 * reads every backup in its backup folder, newest first, but only when the folder's note names
 * that same full path. Backups compares each backup with the file by opening its bytes in a
 * StateSession through BytesAsFile, which shows them as the file's own contents. Restore parses
 * the arguments the same way and chooses one backup. On a dry run it prints the fields that would
 * change; otherwise it keeps a backup of the file as it is, then writes the chosen backup's bytes
 * over it. The write is given the identity and bytes first read, so it can tell whether another
 * program changed the file since.
 */
#include "cli/backup_commands.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cli/state_changes.h"
#include "cli/state_command.h"
#include "document/backup_names.h"
#include "document/posix_file_system.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// A state's bytes read as the file at `path`: a backup is told by the name of the
// file it was kept of, as that file is. Nothing is written through it.
class BytesAsFile : public FileSystem {
  public:
    // Both `files` and `bytes` are held by reference, so each must outlive this object.
    BytesAsFile(FileSystem& files, std::string path, const Bytes& bytes)
        : m_files(files), m_path(std::move(path)), m_bytes(bytes) {}

    using FileSystem::Read;
    using FileSystem::Write;
    // Only the path given at construction is answered from the held bytes, with an empty identity;
    // every other path is read through the wrapped file system, so anything else the session reads
    // comes from disk as usual.
    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override {
        if (path != m_path) {
            return m_files.Read(path, bytes, identity);
        }
        bytes = m_bytes;
        identity = {};
        return IoStatus::Success();
    }
    // Both write paths fail with kOnlyRead, so a session opened through this object cannot change
    // any file.
    IoStatus Write(const std::string&, const Bytes&, size_t, size_t, const CheckedFile&,
                   FileIdentity&) override {
        return IoStatus::Failure(std::string(kOnlyRead));
    }
    IoStatus WriteBackup(const std::string&, const std::string&, const Bytes&,
                         std::string&) override {
        return IoStatus::Failure(std::string(kOnlyRead));
    }
    // No backup is ever begun through this object, so there is none to end.
    void EndBackup(const std::string&, bool) override {}
    // Folder listings pass through unchanged.
    std::vector<std::string> NamesIn(const std::string& folder) override {
        return m_files.NamesIn(folder);
    }

  private:
    static constexpr std::string_view kOnlyRead = "A backup is only read here.";
    FileSystem& m_files;
    std::string m_path;
    const Bytes& m_bytes;
};

struct KeptBackup {
    std::string name;
    std::string path;
    Bytes bytes;
};

// A file as it is now and the backups that saves kept of it, newest first.
struct FileAndBackups {
    std::string path;
    Bytes bytes;
    FileIdentity identity;
    // Its full path, that its backups are kept under.
    std::string full;
    std::string folder;
    std::vector<KeptBackup> backups;
};

// Nothing, with the reason reported, where the file cannot be read.
std::optional<FileAndBackups> ReadBackups(FileSystem& files, const std::string& path,
                                          const std::string& backupFolder, std::ostream& err) {
    FileAndBackups found;
    found.path = path;
    if (IoStatus status = files.Read(path, found.bytes, found.identity); !status.ok) {
        ReportProblem(err, path, status.reason);
        return std::nullopt;
    }
    // Backups are kept under the identity's target where it has one, otherwise under the path as
    // given; the folder is `backupFolder`, a slash, and the name BackupFolderName gives that full
    // path.
    found.full = found.identity.target.empty() ? path : found.identity.target;
    found.folder = backupFolder + "/" + BackupFolderName(found.full);
    // A folder whose note names another path holds another file's backups.
    Bytes note;
    // For a full path "/s/game.state" the note must hold exactly "/s/game.state\n". A note that
    // cannot be read, or that holds anything else, gives the file with no backups rather than a
    // failure.
    const std::string expected = found.full + "\n";
    if (!files.Read(found.folder + "/" + std::string(kBackupNote), note).ok ||
        std::string(note.begin(), note.end()) != expected) {
        return found;
    }
    const std::string prefix = BackupPrefix(found.full);
    std::vector<std::string> names = files.NamesIn(found.folder);
    // Only names that IsBackupOf the file's prefix are kept; the note and any other files in the
    // folder drop out here.
    std::erase_if(names, [&](const std::string& name) { return !IsBackupOf(name, prefix); });
    // The times sort as their names do.
    std::sort(names.rbegin(), names.rend());
    for (std::string& name : names) {
        KeptBackup backup{std::move(name), {}, {}};
        backup.path = found.folder + "/" + backup.name;
        // A backup that cannot be read is left out without any report.
        if (files.Read(backup.path, backup.bytes).ok) {
            found.backups.push_back(std::move(backup));
        }
    }
    return found;
}

// The values that the state in `bytes`, read as the file at `path`, shows; nothing,
// with the reasons in `problems`, where it cannot be read as a state.
std::optional<std::vector<std::string>> ShownAsFile(FileSystem& files, const std::string& path,
                                                    const std::string& entry, const Bytes& bytes,
                                                    std::vector<std::string>& problems) {
    // The session opens `bytes` as if they were the file at `path`, and it has no backup folder or
    // answers of its own.
    BytesAsFile asFile(files, path, bytes);
    StateSession session({}, {}, asFile);
    const bool opened = session.Open(path, entry);
    // The session is closed before its problems are taken. `problems` is replaced rather than
    // appended to, so it holds only this read's reasons.
    session.Close();
    problems = session.Problems();
    if (!opened) {
        return std::nullopt;
    }
    return ShownValues(session);
}

// `a` and `b` are indexed in WindowFields order; at() throws if either is shorter than that list.
// For example, if only the first and third fields differ, the result is their two names joined by
// ", ".
std::string DifferentFields(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::string names;
    size_t i = 0;
    for (const WindowField& field : WindowFields()) {
        if (a.at(i) != b.at(i)) {
            names += (names.empty() ? "" : ", ") + field.name;
        }
        ++i;
    }
    return names.empty() ? "the same as the file" : names;
}

struct BackupRequest {
    std::vector<std::string> positional;
    std::string entry;
    TerminalAnswers answers;
    bool dryRun = false;
};

// `restore` adds --dry-run, --without-backup and --save-over-changes; every other "--" word is
// refused. A later --entry replaces an earlier one.
std::optional<BackupRequest> ParseBackupRequest(std::span<const std::string> arguments,
                                                bool restore, std::ostream& err) {
    BackupRequest request;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--entry" || argument.starts_with("--entry=")) {
            // substr(8) drops the eight characters of "--entry=". A bare --entry given last takes
            // an empty value, which the next check refuses.
            request.entry = argument == "--entry"
                                ? (at + 1 < arguments.size() ? arguments[++at] : std::string())
                                : argument.substr(8);
            if (request.entry.empty()) {
                ReportProblem(err, {},
                              "--entry takes the name of a state (see quorvane-state --help)");
                return std::nullopt;
            }
        } else if (restore && argument == "--dry-run") {
            request.dryRun = true;
        } else if (restore && argument == "--without-backup") {
            request.answers.saveWithoutBackup = true;
        } else if (restore && argument == "--save-over-changes") {
            request.answers.saveOverChanges = true;
        } else if (argument.starts_with("--")) {
            ReportProblem(err, {},
                          std::string(restore ? "restore" : "backups") + " takes no option \"" +
                              VisibleText(argument) + "\" (see quorvane-state --help)");
            return std::nullopt;
        } else {
            request.positional.push_back(argument);
        }
    }
    // backups takes exactly one operand, the file; restore takes the file and at most one backup
    // name.
    const size_t most = restore ? 2 : 1;
    if (request.positional.empty() || request.positional.size() > most) {
        ReportProblem(err, {},
                      std::string(restore ? "restore takes a file and, if not the newest, one of "
                                            "its backups"
                                          : "backups takes one file") +
                          " (see quorvane-state --help)");
        return std::nullopt;
    }
    return request;
}

// The backup that `named` names by its name, its path or its time as listed; the
// newest where `named` is empty; null if none.
const KeptBackup* ChosenBackup(FileSystem& files, const FileAndBackups& found,
                               const std::string& named) {
    // An empty name takes the newest. This assumes the list is not empty, as Restore checks before
    // calling.
    if (named.empty()) {
        return &found.backups.front();
    }
    const size_t slash = named.rfind('/');
    for (const KeptBackup& backup : found.backups) {
        // A backup is matched by its file name or by the time as the backups listing shows it.
        if (named == backup.name || named == ShownBackupTime(backup.name)) {
            return &backup;
        }
        // A path whose last part is a backup's name is accepted only if both files can be read and
        // have equal identities. A same-named file in another folder is therefore not taken;
        // reading each file in full is what yields its identity.
        if (slash != std::string::npos && named.substr(slash + 1) == backup.name) {
            Bytes ignored;
            FileIdentity given;
            FileIdentity kept;
            if (files.Read(named, ignored, given).ok && files.Read(backup.path, ignored, kept).ok &&
                given == kept) {
                return &backup;
            }
        }
    }
    return nullptr;
}

// The range [first, end) outside which `to` holds the bytes of `from`, as
// FileSystem::Write takes it.
std::pair<size_t, size_t> ChangedRange(const Bytes& from, const Bytes& to) {
    // For "abcd" to "abXd", `first` stops at 2, the sizes are equal, and `end` backs off from 4 to
    // 3, giving {2, 3}. For "abc" to "abXYZ" the sizes differ, so the range runs from 2 to the new
    // size: {2, 5}.
    const size_t common = std::min(from.size(), to.size());
    size_t first = 0;
    while (first < common && from[first] == to[first]) {
        ++first;
    }
    if (from.size() != to.size()) {
        return {first, to.size()};
    }
    size_t end = to.size();
    while (end > first && from[end - 1] == to[end - 1]) {
        --end;
    }
    return {first, end};
}

// The current file is read first, and the backup only if that read succeeds. The problems reported
// are those of whichever read failed, named by that read's path.
int DryRestore(FileSystem& files, const FileAndBackups& found, const KeptBackup& backup,
               const std::string& entry, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    std::optional<std::vector<std::string>> now =
        ShownAsFile(files, found.path, entry, found.bytes, problems);
    std::optional<std::vector<std::string>> then;
    if (now) {
        then = ShownAsFile(files, found.path, entry, backup.bytes, problems);
    }
    if (!then) {
        for (const std::string& problem : problems) {
            ReportProblem(err, now ? backup.path : found.path, problem);
        }
        return kFailed;
    }
    // Equal shown values with unequal bytes means the restore would change only bytes that no
    // field shows; every other case goes to PrintChanges.
    if (*now == *then && found.bytes != backup.bytes) {
        out << VisibleText(found.path) << ": no field would change, only bytes that none shows\n";
    } else {
        PrintChanges(found.path, *now, *then, out);
    }
    return kSucceeded;
}

}  // namespace

// This command always works on the real file system, through PosixFileSystem.
int Backups(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder) {
    const std::optional<BackupRequest> request = ParseBackupRequest(arguments, false, err);
    if (!request) {
        return kMisused;
    }
    PosixFileSystem files;
    const std::optional<FileAndBackups> found =
        ReadBackups(files, request->positional.front(), backupFolder, err);
    if (!found) {
        return kFailed;
    }
    // A file with no backups, including one whose folder note does not name it, is reported on
    // `out` as a success.
    if (found->backups.empty()) {
        out << VisibleText(found->path) << ": no backups in " << VisibleText(found->folder) << '\n';
        return kSucceeded;
    }
    std::vector<std::string> problems;
    const std::optional<std::vector<std::string>> now =
        ShownAsFile(files, found->path, request->entry, found->bytes, problems);
    // If the current file cannot be read as a state, its problems are reported, but the listing
    // still goes ahead with "fields not compared" on every line.
    if (!now) {
        for (const std::string& problem : problems) {
            ReportProblem(err, found->path, problem);
        }
    }
    out << VisibleText(found->path) << ": backups in " << VisibleText(found->folder)
        << ", newest first\n";
    for (const KeptBackup& backup : found->backups) {
        std::string fields = "fields not compared";
        if (now) {
            const std::optional<std::vector<std::string>> then =
                ShownAsFile(files, found->path, request->entry, backup.bytes, problems);
            fields = then ? DifferentFields(*now, *then)
                          : "not read: " + (problems.empty() ? std::string() : problems.front());
        }
        // Each line gives the time as listed, two spaces, the size in bytes, two spaces, then the
        // differing fields or the reason they are not shown.
        out << ShownBackupTime(backup.name) << "  " << backup.bytes.size() << " bytes  "
            << VisibleText(fields) << '\n';
    }
    return kSucceeded;
}

int Restore(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder) {
    PosixFileSystem files;
    // Forwards to the overload that takes a FileSystem, using the real one.
    return Restore(arguments, out, err, backupFolder, files);
}

int Restore(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder, FileSystem& files) {
    const std::optional<BackupRequest> request = ParseBackupRequest(arguments, true, err);
    if (!request) {
        return kMisused;
    }
    const std::string& path = request->positional.front();
    std::optional<FileAndBackups> found = ReadBackups(files, path, backupFolder, err);
    if (!found) {
        return kFailed;
    }
    if (found->backups.empty()) {
        ReportProblem(err, path, "no backups of it are kept in " + found->folder);
        return kFailed;
    }
    // A second operand names the backup; without one the name is empty and the newest is chosen.
    const std::string named = request->positional.size() > 1 ? request->positional[1] : "";
    const KeptBackup* backup = ChosenBackup(files, *found, named);
    // An unknown backup name is reported as misuse, not as a failure to read.
    if (backup == nullptr) {
        ReportProblem(
            err, path,
            "no backup of it is named \"" + named + "\" (quorvane-state backups lists them)");
        return kMisused;
    }
    if (request->dryRun) {
        return DryRestore(files, *found, *backup, request->entry, out, err);
    }
    // Another program may write the file between the read and the write: the write
    // sees it, and only --save-over-changes restores over it, after a backup of it.
    for (int attempt = 0;; ++attempt) {
        // This is checked on every attempt, since a re-read may find the file already holds the
        // backup's bytes.
        if (found->bytes == backup->bytes) {
            out << VisibleText(path) << ": the same as the backup; nothing was written\n";
            return kSucceeded;
        }
        std::string kept;
        // The current bytes are kept as a backup under the full path before anything is written;
        // `kept` receives what EndBackup later needs to finish it.
        const IoStatus backedUp = files.WriteBackup(backupFolder, found->full, found->bytes, kept);
        // A failed backup stops the restore unless --without-backup was given.
        if (!backedUp.ok && !request->answers.saveWithoutBackup) {
            ReportProblem(err, path,
                          "could not be backed up before it is restored: " + backedUp.reason +
                              " Nothing was restored (--without-backup restores without one).");
            return kFailed;
        }
        const auto [first, end] = ChangedRange(found->bytes, backup->bytes);
        FileIdentity identity;
        // The write gets the identity and bytes as last read, so it can refuse if the file changed
        // since, and only the range ChangedRange found.
        const IoStatus written = files.Write(path, backup->bytes, first, end,
                                             CheckedFile{found->identity, found->bytes}, identity);
        // EndBackup runs only for a backup that was begun, and is told whether the write
        // succeeded.
        if (backedUp.ok) {
            files.EndBackup(kept, written.ok);
        }
        if (written.ok) {
            out << VisibleText(path) << ": restored from " << VisibleText(backup->name) << '\n';
            return kSucceeded;
        }
        // A failure that is not a change by another program ends the restore at once.
        if (!written.changed) {
            ReportProblem(err, path, written.reason + " Nothing was restored.");
            return kFailed;
        }
        // Without --save-over-changes a change by another program ends the restore; with it,
        // `attempt` runs 0, 1, 2, so at most three writes are tried.
        if (!request->answers.saveOverChanges || attempt == 2) {
            ReportProblem(err, path,
                          "has been changed by another program since it was read. Nothing was "
                          "restored (--save-over-changes restores over it).");
            return kFailed;
        }
        // The file is read again and the loop repeats, keeping a fresh backup of what the other
        // program wrote.
        if (IoStatus status = files.Read(path, found->bytes, found->identity); !status.ok) {
            ReportProblem(err, path, status.reason);
            return kFailed;
        }
    }
}

}  // namespace quorvane
