/*
 * Runs a table of hostile situations against the editor: paths that hold no regular file, files
 * changed or replaced while loaded, commits that must keep attributes and ACLs, long names and
 * killed saves, damaged or misleading containers and archives, terminal command output, memory
 * use, backups, and a live game in a fake emulator. Each row is a function that returns its
 * findings as text: empty text passes, and text that begins with kUnavailable skips the row.
 * Session drives Editor through ScriptedGui over MemoryStarved, a PosixFileSystem whose system
 * calls a row may replace with FailingCalls or KilledCalls. LiveSession does the same over
 * in-memory files and testing::FakeRetroArch. The parameterized test at the end runs every row in
 * a child process under kRowLimit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/state_command.h"
#include "document/posix_file_system.h"
#include "document/system_calls.h"
#include "editor/editor.h"
#include "support/editor_fixture.h"
#include "support/failing_calls.h"
#include "support/fake_retroarch.h"
#include "support/in_child.h"
#include "support/memory_file_system.h"
#include "support/open_through_menu.h"
#include "support/private_tmpfs.h"
#include "support/reveal.h"
#include "support/scripted_gui.h"
#include "support/state_archives.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"

// Hostile paths and files: what a careless or hostile world puts where a save state
// should be, and what changes under the editor while it has a file loaded. Each row
// runs in a child process with a time limit, so that a hang fails its row alone.
namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::FailingCalls;
using testing::kFullSize;
using testing::OnPrivateTmpfs;
using testing::PatternedSaveState;
using testing::ReadFile;
using testing::ScriptedGui;
using testing::TempFolder;
using testing::TmpfsOutcome;
using testing::WriteFile;

// RunInChild ends a row that runs longer than this, so the slowest rows, such as those reading
// hundreds of thousands of streams, must fit within it.
constexpr auto kRowLimit = std::chrono::seconds(60);
// The refusal's first two lines, naming the file at `path` and its folder.
std::string OpenFailed(const std::string& path) {
    // For example "/tmp/t/pipe.zst" gives "The file \"pipe.zst\" couldn't be opened.\rIn the
    // folder \"/tmp/t\".\r"; each row appends its own reason after that.
    const size_t slash = path.rfind('/');
    return "The file \"" + path.substr(slash + 1) + "\" couldn't be opened.\rIn the folder \"" +
           path.substr(0, slash) + "\".\r";
}
// The first line of every failed save's message; the reason follows it.
constexpr const char* kSaveFailed = "The file couldn't be saved successfully.\r";
// The caption while no document is loaded.
constexpr const char* kInitialCaption = "Quorvane Save State Editor";
// A row's check returns this, and why, where the machine lacks what the row needs.
constexpr const char* kUnavailable = "unavailable: ";

// What a check found wrong, one line per finding.
struct Findings {
    // One line per failed expectation; an empty text is a passed row.
    std::string text;

    // Records `what` only when the condition is false and never stops the row, so one run reports
    // every finding.
    void Expect(bool holds, const std::string& what) {
        if (!holds) {
            text += what + "\n";
        }
    }
    // Both arguments share one type T, so callers wrap literals in std::string(...), size_t{...}
    // or uint8_t{...} to match the actual value's type.
    template <typename T>
    void ExpectEqual(const T& actual, const T& expected, const std::string& what) {
        Expect(actual == expected, what);
    }
};

// A changed inode after a save shows the file was replaced by a new one; an equal inode shows the
// save wrote in place.
ino_t Inode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// st_mode includes the file-type bits, so rows that compare only permissions mask with 07777.
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode;
}

// Sorted, so comparisons with expected name lists do not depend on directory order. Names that
// start with a dot are included; "." and ".." are not.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every extended attribute of a file with its bytes, ACLs included.
std::map<std::string, Bytes> Attributes(const std::string& path) {
    // listxattr fills the buffer with the names, each ended by a NUL. A result of zero or less
    // leaves the loop unrun and the map empty.
    std::map<std::string, Bytes> attributes;
    std::vector<char> names(65536);
    ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    // Walks the NUL-separated names: for "user.a\0system.b\0" the size is 16, and `at` takes 0,
    // then 7.
    for (ssize_t at = 0; size > 0 && at < size;) {
        std::string name(names.data() + at);
        Bytes value(65536);
        // Each value is read into a 64 KiB buffer and cut to its length; a failed read gives -1,
        // which becomes an empty value.
        ssize_t length = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(static_cast<size_t>(std::max<ssize_t>(length, 0)));
        attributes[name] = value;
        at += static_cast<ssize_t>(name.size()) + 1;
    }
    return attributes;
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access: a version, then
// entries of a tag, permission bits and an id, in the kernel's order.
Bytes AclBytes(std::initializer_list<std::array<uint32_t, 3>> entries) {
    // The version, 2, as a 32-bit little-endian number.
    Bytes acl = {2, 0, 0, 0};
    // Each entry is 8 bytes: tag and permissions as 16-bit little-endian numbers, then the id as
    // 32-bit little-endian. For example {kUser, 6, kNobody} gives 02 00 06 00 FE FF 00 00.
    for (const auto& [tag, permissions, id] : entries) {
        for (uint32_t value : {tag & 0xFF, tag >> 8, permissions & 0xFF, permissions >> 8}) {
            acl.push_back(static_cast<uint8_t>(value));
        }
        for (int shift = 0; shift < 32; shift += 8) {
            acl.push_back(static_cast<uint8_t>(id >> shift));
        }
    }
    return acl;
}

// Entries of the owner, group, mask and others carry kNoId in place of an id; only the kUser entry
// names a user.
constexpr uint32_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10,
                   kOther = 0x20, kNoId = 0xFFFFFFFF, kNobody = 65534;

// The owner may read and write, and so may the user nobody; the group may read.
const Bytes kAcl = AclBytes({{kUserObject, 6, kNoId},
                             {kUser, 6, kNobody},
                             {kGroupObject, 4, kNoId},
                             {kMask, 6, kNoId},
                             {kOther, 0, kNoId}});

// A file system that runs out of memory when asked to.
class MemoryStarved : public PosixFileSystem {
  public:
    using PosixFileSystem::PosixFileSystem;
    using PosixFileSystem::Read;
    using PosixFileSystem::Write;

    // When set, Read throws std::bad_alloc before reading, as an allocation would on a starved
    // machine.
    bool starveRead = false;
    // The same for Write: the throw comes before anything is written.
    bool starveWrite = false;
    // Whether each read and write ran as background work: set to the GUI's flag.
    const bool* inBackground = nullptr;
    // One entry per Read or Write call, in call order, so a row can count the calls and check
    // where each ran.
    std::vector<bool> ranInBackground;

    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override {
        // Noted first, so a starved call is recorded too.
        Note();
        if (starveRead) {
            throw std::bad_alloc();
        }
        return PosixFileSystem::Read(path, bytes, identity);
    }
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                   const CheckedFile& checked, FileIdentity& identity) override {
        Note();
        if (starveWrite) {
            throw std::bad_alloc();
        }
        // Passes the write's byte range and the checked-file record on unchanged.
        return PosixFileSystem::Write(path, bytes, first, end, checked, identity);
    }

  private:
    // False when no GUI flag is attached.
    void Note() { ranInBackground.push_back(inBackground != nullptr && *inBackground); }
};

// The system calls, with the process killed at one step of the commit.
class KilledCalls : public FailingCalls {
  public:
    // Naming kills the process where the unnamed temporary file is given a name; Rename kills it
    // where the new file takes the old one's place.
    enum class At { Naming, Rename };
    explicit KilledCalls(At at) : m_at(at) {}

    // SIGKILL cannot be caught, so none of the editor's clean-up runs; the row looks only at what
    // the disk holds afterwards.
    int LinkUnnamed(int fd, const char* path) override {
        if (m_at == At::Naming) {
            ::raise(SIGKILL);
        }
        return FailingCalls::LinkUnnamed(fd, path);
    }
    int Rename(const char* from, const char* to) override {
        if (m_at == At::Rename) {
            ::raise(SIGKILL);
        }
        return FailingCalls::Rename(from, to);
    }
    // Exchange is killed at the same step as Rename, since either call can put the new file in the
    // old one's place.
    int Exchange(const char* from, const char* to) override {
        if (m_at == At::Rename) {
            ::raise(SIGKILL);
        }
        return FailingCalls::Exchange(from, to);
    }

  private:
    At m_at;
};

// The editor on real files, driven as the user drives it.
struct Session {
    // Real system calls by default; rows pass FailingCalls or KilledCalls to fail or kill one
    // step. The file system is pointed at the GUI's background flag so that every read and write
    // records where it ran.
    explicit Session(SystemCalls& calls = RealSystemCalls()) : files(calls) {
        files.inBackground = &gui.inBackground;
    }

    // Opening over a loaded document first asks whether to save it; the scripted No lets a row
    // open file after file.
    void Open(const std::string& path) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        testing::OpenThroughMenu(gui, model, path);
    }
    void Type(std::string_view box, std::string text) { model.SetText(model.Get(box), text); }
    // File > Save with Yes to "Are you sure?"; later questions get the answers
    // scripted before, or their default.
    void Save() {
        // Yes is queued before the click because ScriptedGui takes its answers in advance.
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
    }
    // Assumes at least one message; LastText and LastTitle give "" when there is none.
    const ScriptedGui::Message& Last() const { return gui.messages.back(); }
    // How many times the changed-file question was asked.
    size_t ChangedQuestions() const {
        // Counts every message that holds the changed-file phrase, which lets rows check how often
        // the question was asked again.
        return static_cast<size_t>(
            std::count_if(gui.messages.begin(), gui.messages.end(), [](const auto& m) {
                return m.text.find(" has been changed by another program") != std::string::npos;
            }));
    }
    std::string LastText() const { return gui.messages.empty() ? "" : Last().text; }
    std::string LastTitle() const { return gui.messages.empty() ? "" : Last().title; }

    // Declaration order is construction order: gui and files exist before editor takes them, and
    // model refers into editor.
    ScriptedGui gui;
    MemoryStarved files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

Bytes SaveState() {
    // Hours starts at 7, so typing 42 changes that one byte.
    Bytes bytes = PatternedSaveState(kFullSize);
    bytes[0x15F3] = 7;  // Hours
    return bytes;
}

// The bytes after Hours was saved as 42.
Bytes WithHours42(Bytes bytes) {
    // The expected file after a save of Hours 42 onto `bytes`.
    bytes[0x15F3] = 42;
    return bytes;
}

// --- What stands at the path is no file -------------------------------------

std::string FifoAtOpen(const TempFolder& folder) {
    // A named pipe at the path: opening one for reading blocks until a writer appears, so an open
    // that tried to read it would hang and fail by the row's time limit.
    Findings f;
    std::string pipe = folder.File("pipe.zst");
    ::mkfifo(pipe.c_str(), 0644);
    Session s;
    // The whole open must finish with a refusal that names the kind of node.
    s.Open(pipe);
    f.ExpectEqual(s.LastText(), OpenFailed(pipe) + "This is a named pipe, not a file.",
                  "the failed open with its reason");
    f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");
    f.ExpectEqual(s.model.WindowCaption(), std::string(kInitialCaption), "caption unchanged");
    // The wait cursor must be cleared on the refusal path.
    f.Expect(!s.gui.waitCursor, "the normal cursor is back");
    return f.text;
}

std::string FifoAtSave(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    Session s;
    // The file is loaded first; only then is it replaced by a pipe of the same name.
    s.Open(path);
    fs::remove(path);
    ::mkfifo(path.c_str(), 0644);
    s.Type("txtHours", "42");
    // The save must meet the pipe and refuse it without writing to it, which would block or feed a
    // reader.
    s.Save();
    f.ExpectEqual(s.LastText(), std::string(kSaveFailed) + "This is a named pipe, not a file.",
                  "the failed save with its reason: " + s.LastText());
    f.Expect(fs::is_fifo(path), "the pipe is still a pipe");
    // A failed save keeps the user's edit in the window.
    f.ExpectEqual(s.model.Get("txtHours").text, std::string("42"), "the edit is kept");
    return f.text;
}

std::string SocketAtOpen(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("socket.zst");
    // A Unix socket bound at the path leaves a socket node in the folder; no listen or accept is
    // needed, since the editor only meets the node.
    int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    f.Expect(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
             "the socket is made");
    // The socket stays bound while the editor opens the path, and is closed only after the check.
    Session s;
    s.Open(path);
    f.ExpectEqual(s.LastText(), OpenFailed(path) + "This is a socket, not a file.",
                  "the failed open with its reason: " + s.LastText());
    f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");
    ::close(listening);
    return f.text;
}

std::string CharacterDeviceAtOpenAndSave(const TempFolder& folder) {
    Findings f;
    Session s;
    // /dev/zero never ends, so the refusal must come from the node's type before any reading.
    s.Open("/dev/zero");
    f.ExpectEqual(s.LastText(),
                  std::string("The file \"zero\" couldn't be opened.\rIn the folder \"/dev\".\r"
                              "This is a device, not a file."),
                  "the failed open with its reason: " + s.LastText());
    f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");

    // A symbolic link that is turned to a device after the open.
    std::string file = folder.File("game.zst");
    std::string link = folder.File("link.zst");
    WriteFile(file, SaveState());
    fs::create_symlink(file, link);
    // The link leads to a real save state at the open.
    s.Open(link);
    fs::remove(link);
    // After the open, the link leads to the device; the save must follow it no further and write
    // nothing into the earlier target.
    fs::create_symlink("/dev/zero", link);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastText(), std::string(kSaveFailed) + "This is a device, not a file.",
                  "the failed save with its reason: " + s.LastText());
    f.ExpectEqual(ReadFile(file), SaveState(), "the file the link led to is unchanged");
    return f.text;
}

std::string OversizedSparseFile(const TempFolder& folder) {
    Findings f;
    std::string game = folder.File("game.zst");
    WriteFile(game, SaveState());
    Session s;
    s.Open(game);
    // 8 GiB, and one byte past the largest file the editor reads. resize_file makes sparse files,
    // so neither needs real disk space.
    for (uint64_t size : {uint64_t{8} << 30, uint64_t{kLargestFile} + 1}) {
        std::string huge = folder.File("huge.zst");
        WriteFile(huge, {});
        fs::resize_file(huge, size);
        // Each refusal must come from the size alone, before the contents are read.
        s.Open(huge);
        f.ExpectEqual(
            s.LastText(),
            OpenFailed(huge) +
                "The file is larger than 64 MiB, the most the editor reads. No single save state "
                "is that large; an archive of many states (.bsz) can be: delete states that you no "
                "longer need in the bsnes program's state manager.",
            "refused with its reason at " + std::to_string(size) + ": " + s.LastText());
        // A failed open keeps the document already loaded.
        f.ExpectEqual(s.editor.File().Path(), game, "the loaded file stays loaded");
        f.ExpectEqual(s.model.WindowCaption(), std::string("game.zst-Quorvane Editor"),
                      "caption unchanged");
    }
    // StorageBytes below 1 MiB shows the oversized files were never read into memory.
    f.Expect(s.editor.File().StorageBytes() < (size_t{1} << 20), "nothing large is held");
    return f.text;
}

std::string AllocationFailure(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    Session s;
    // The open's read throws bad_alloc; the editor must turn that into a failed open with its
    // reason.
    s.files.starveRead = true;
    s.Open(path);
    f.ExpectEqual(s.LastText(), OpenFailed(path) + "There is not enough memory to do it.",
                  "a failed open: " + s.LastText());
    f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");
    f.Expect(!s.gui.waitCursor, "the normal cursor is back after the open");

    // With memory back, the same session opens the file.
    s.files.starveRead = false;
    s.Open(path);
    f.Expect(s.editor.File().IsLoaded(), "the next open works");
    s.Type("txtHours", "42");
    // Now the save's write throws, after the edit has been typed.
    s.files.starveWrite = true;
    s.Save();
    f.ExpectEqual(s.LastText(), std::string(kSaveFailed) + "There is not enough memory to do it.",
                  "a failed save: " + s.LastText());
    // The throw comes before any write, so the file keeps its original bytes.
    f.ExpectEqual(ReadFile(path), SaveState(), "the file is unchanged");
    f.Expect(!s.gui.waitCursor, "the normal cursor is back after the save");

    // Yes to the close's question whether to save; that save runs out of memory, so RequestClose
    // returns false and the window stays.
    s.gui.Answer(MessageResult::Yes);
    f.Expect(!s.model.RequestClose(), "a close whose save ran out of memory keeps the window");
    f.Expect(!s.gui.ended, "the program goes on");

    // Once writes stop throwing, the next save completes and writes Hours 42.
    s.files.starveWrite = false;
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "the next save works");
    f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "and writes the edit");
    return f.text;
}

// --- The commit keeps the file as it was in every respect but its bytes --------

// Runs `check` where the folder can hold user attributes and ACLs: the test folder
// itself, or a tmpfs over it in a mount namespace of the child's own.
std::string WhereAttributesHold(const TempFolder& folder,
                                const std::function<std::string()>& check) {
    // A probe file tests whether this folder takes both a user attribute and an ACL; both setxattr
    // calls must succeed.
    std::string probe = folder.File("probe");
    WriteFile(probe, {});
    bool held =
        ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0 &&
        ::setxattr(probe.c_str(), "system.posix_acl_access", kAcl.data(), kAcl.size(), 0) == 0;
    // The probe is removed, so rows that list the folder see only their own files.
    fs::remove(probe);
    if (held) {
        return check();
    }
    std::string found;
    // A 16 MiB tmpfs over the folder, mounted privately; the outcome is Passed only when the check
    // returned empty findings.
    TmpfsOutcome outcome = OnPrivateTmpfs(folder.Path().string(), "size=16m", [&] {
        found = check();
        return found.empty();
    });
    // No private tmpfs on this machine: the row returns text that begins with kUnavailable and is
    // skipped.
    if (outcome.result == TmpfsOutcome::Result::Unavailable) {
        return std::string(kUnavailable) +
               "neither the test folder nor a tmpfs holds user attributes and ACLs: " +
               outcome.missing;
    }
    return outcome.result == TmpfsOutcome::Result::Passed ? "" : "failed on a private tmpfs";
}

std::string AclAndUserAttributeKept(const TempFolder& folder) {
    return WhereAttributesHold(folder, [&] {
        Findings f;
        std::string path = folder.File("game.zst");
        WriteFile(path, SaveState());
        ::chmod(path.c_str(), 0640);
        // The value holds a NUL and 0xFF, and sizeof counts the final NUL, so it is 12 bytes. Only
        // a copy of the exact bytes compares equal afterwards.
        const char note[] = "kept\0as is\xff";
        f.Expect(::setxattr(path.c_str(), "user.note", note, sizeof note, 0) == 0 &&
                     ::setxattr(path.c_str(), "system.posix_acl_access", kAcl.data(), kAcl.size(),
                                0) == 0,
                 "the attributes are set");
        // Attributes, mode and inode before the save, to compare after it.
        std::map<std::string, Bytes> before = Attributes(path);
        mode_t mode = Mode(path);
        ino_t inode = Inode(path);

        Session s;
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
        // A new inode shows the save went through the new-file-and-replace path, which must copy
        // every attribute over.
        f.Expect(Inode(path) != inode, "saved by the atomic replace");
        f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "the edit, and nothing else");
        // The whole map, names and bytes, must match, not just the names.
        f.Expect(Attributes(path) == before, "every attribute bit for bit, the ACL among them");
        f.ExpectEqual(Attributes(path).count("system.posix_acl_access"), size_t{1}, "ACL there");
        f.ExpectEqual(Mode(path), mode, "the same permission bits");
        // Only the file remains, so no temporary file is left beside it.
        f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{"game.zst"},
                      "no temporary file is left");
        return f.text;
    });
}

std::string FolderDefaultAclIsNotGivenToTheFile(const TempFolder& folder) {
    return WhereAttributesHold(folder, [&] {
        Findings f;
        std::string path = folder.File("game.zst");
        WriteFile(path, SaveState());
        ::chmod(path.c_str(), 0600);
        // A default ACL of the folder would give a new file an ACL of its own.
        Bytes inherited = AclBytes({{kUserObject, 7, kNoId},
                                    {kUser, 7, kNobody},
                                    {kGroupObject, 5, kNoId},
                                    {kMask, 7, kNoId},
                                    {kOther, 5, kNoId}});
        // A default ACL on the folder is given to every file newly made in it, the save's new file
        // included.
        f.Expect(::setxattr(folder.Path().c_str(), "system.posix_acl_default", inherited.data(),
                            inherited.size(), 0) == 0,
                 "the folder's default ACL is set");
        Session s;
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
        // No attribute at all: the inherited ACL must not survive on the saved file.
        f.Expect(Attributes(path).empty(), "the file gained no ACL");
        // 07777 drops the file-type bits, leaving permissions; they must stay 0600, not widen to
        // the inherited entries.
        f.ExpectEqual(Mode(path) & 07777, mode_t{0600}, "nor any permission");
        return f.text;
    });
}

std::string AttributeThatCannotBeCopiedSavesInPlace(const TempFolder& folder) {
    return WhereAttributesHold(folder, [&] {
        Findings f;
        std::string path = folder.File("game.zst");
        WriteFile(path, SaveState());
        ::setxattr(path.c_str(), "user.note", "x", 1, 0);
        std::map<std::string, Bytes> before = Attributes(path);
        ino_t inode = Inode(path);
        FailingCalls calls;
        // Copying attributes fails with EPERM, so the new file could not carry the user attribute;
        // the save must write into the existing file instead.
        calls.failing = FailingCalls::Step::Attribute;
        calls.error = EPERM;
        Session s(calls);
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
        // The same inode shows the save wrote in place.
        f.ExpectEqual(Inode(path), inode, "in place");
        f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "the edit, and nothing else");
        f.Expect(Attributes(path) == before, "the attribute is kept");
        f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{"game.zst"},
                      "no temporary file is left");
        return f.text;
    });
}

// --- The file changed on disk since it was opened -----------------------------

enum class Change { Bytes, Size, ReplacedFile, SwappedLink, AtClosing };

std::string ChangedOnDiskAsks(const TempFolder& folder, Change change) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string other = folder.File("other.zst");
    // For SwappedLink the session opens a link to the file; for the other changes, the file
    // itself.
    std::string opened = path;
    WriteFile(path, SaveState());
    if (change == Change::SwappedLink) {
        opened = folder.File("link.zst");
        fs::create_symlink(path, opened);
    }
    Session s;
    s.Open(opened);
    s.Type("txtHours", "42");
    if (change != Change::AtClosing) {
        // Closing shows blank boxes as "0" before it asks anything.
        s.Type("txtMinutes", "");
    }
    // The window as text: every control's text, value and enabled state, then the caption. The
    // same string is rebuilt after the question and must match.
    auto window = [&] {
        std::string state;
        for (const auto& c : s.model.Controls()) {
            state += c->text + "|" + std::to_string(c->value) + "|" + std::to_string(c->enabled);
        }
        return state + s.model.WindowCaption();
    }();

    // The other program's doing.
    Bytes changed = SaveState();
    switch (change) {
        // Energy becomes 99 and byte 0x100 is flipped: same size, different bytes.
        case Change::Bytes:
        case Change::AtClosing:
            changed[0x15D5] = 99;  // Energy, as the player played on
            changed[0x100] ^= 0xFF;
            WriteFile(path, changed);
            break;
        // One byte appended, the rest unchanged.
        case Change::Size:
            changed.push_back(1);
            WriteFile(path, changed);
            break;
        // Here `changed` is still the unmodified state, so the new file holds the very same bytes;
        // only its identity differs from what was opened.
        case Change::ReplacedFile:
            // The same bytes in another file, renamed over the first.
            WriteFile(other, changed);
            fs::rename(other, path);
            break;
        // The other file also holds the unmodified bytes; only the link's target changed.
        case Change::SwappedLink:
            WriteFile(other, changed);
            fs::remove(opened);
            fs::create_symlink(other, opened);
            break;
    }
    // Snapshots of the files on disk, to show that No writes nothing.
    Bytes otherBefore = change == Change::SwappedLink ? ReadFile(other) : Bytes{};
    Bytes pathBefore = ReadFile(path);

    // Messages so far, so the count after the save or close can be checked.
    size_t shown = s.gui.messages.size();
    if (change == Change::AtClosing) {
        // Yes to the close's question whether to save changes; the changed-file question then gets
        // its default, No, and the close is declined.
        s.gui.Answer(MessageResult::Yes);  // "Save Changes?"
        f.Expect(!s.model.RequestClose(), "declining keeps the window open");
        f.Expect(!s.gui.ended, "the program goes on");
    } else {
        // Save answers Yes to the confirmation only; the changed-file question gets its default,
        // No.
        s.Save();
    }
    const ScriptedGui::Message& question = s.Last();
    // The confirmation (or the close's question) and the changed-file question, with no success or
    // failure message after them.
    f.ExpectEqual(s.gui.messages.size(), shown + 2, "two questions and nothing else");
    // The file's title as the open dialog gave it: for a link, the link's name.
    f.ExpectEqual(question.text,
                  fs::path(opened).filename().string() +
                      " has been changed by another program since it was opened.\r"
                      "Save your changes over it anyway?",
                  "the question: " + question.text);
    f.ExpectEqual(question.title, std::string("Saving"), "its title");
    f.Expect(question.icon == MessageIcon::Question && question.buttons == MessageButtons::YesNo,
             "a Yes/No question");
    f.Expect(question.defaultButton == DefaultButton::No, "No by default");
    // `path`, and for a link its old target too, keep exactly the bytes they held before the save.
    f.ExpectEqual(ReadFile(path), pathBefore, "No writes nothing");
    if (change == Change::SwappedLink) {
        f.ExpectEqual(ReadFile(other), otherBefore, "nor into the file the link leads to now");
        f.ExpectEqual(ReadFile(path), SaveState(), "nor into the file it led to");
    }
    // A swapped link leaves game.zst, other.zst and link.zst; every other change leaves game.zst
    // alone, because other.zst was renamed over it.
    f.ExpectEqual(Entries(folder.Path()).size(), size_t{change == Change::SwappedLink ? 3u : 1u},
                  "no file is left behind");
    std::string now;
    for (const auto& c : s.model.Controls()) {
        now += c->text + "|" + std::to_string(c->value) + "|" + std::to_string(c->enabled);
    }
    f.ExpectEqual(now + s.model.WindowCaption(), window, "nothing in the window changed");
    f.Expect(!s.gui.waitCursor, "the normal cursor is back");

    // Yes saves over it; a save after that asks nothing more.
    s.gui.Answer(MessageResult::Yes);
    // Two Yes answers are queued: one for the changed-file question and one for the confirmation.
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "Yes saves");
    // Read through `opened`, so for a swapped link this is the file the link leads to now.
    Bytes saved = ReadFile(opened);
    f.ExpectEqual(saved[0x15F3], uint8_t{42}, "the edit is saved");
    // Only the user's edit is laid onto the changed file, so the other program's flipped byte at
    // 0x100 stays.
    if (change == Change::Bytes || change == Change::AtClosing) {
        f.ExpectEqual(saved[0x100], changed[0x100], "the other program's other bytes stay");
    }
    // From here the file on disk is the one this save wrote.
    shown = s.gui.messages.size();
    s.Type("txtHours", "43");
    s.Save();
    // Two messages: the confirmation and "Save Complete", with no changed-file question between
    // them.
    f.ExpectEqual(s.gui.messages.size(), shown + 2, "an unchanged file asks nothing more");
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "and saves");
    return f.text;
}

// --- Names and renames ----------------------------------------------------------

std::string LongNames(const TempFolder& folder) {
    Findings f;
    // Names of 250 to 255 bytes; 255 is the usual limit for one name on Linux file systems, so
    // these leave little or no room for a longer name beside them.
    for (size_t length = 250; length <= 255; ++length) {
        // For example length 250 gives 246 'n's followed by ".zst".
        std::string name = std::string(length - 4, 'n') + ".zst";
        std::string path = folder.File(name);
        WriteFile(path, SaveState());
        Session s;
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"),
                      "a name of " + std::to_string(length) + " bytes: " + s.LastText());
        f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "saved");
        f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{name}, "nothing left");
        // Removed before the next length, so the listing holds one file per pass.
        fs::remove(path);
    }
    return f.text;
}

std::string RenameImpossible(const TempFolder& folder, int error) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    ino_t inode = Inode(path);
    FailingCalls calls;
    // Every rename fails with `error`; the save must complete by writing into the existing file.
    calls.failing = FailingCalls::Step::Rename;
    calls.error = error;
    Session s(calls);
    s.Open(path);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    // The unchanged inode shows the in-place write.
    f.ExpectEqual(Inode(path), inode, "in place");
    f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "the edit, and nothing else");
    f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{"game.zst"}, "nothing left");
    return f.text;
}

// Saves in a process that is killed at the given step.
void SaveAndDie(const std::string& path, KilledCalls::At at, bool unnamedFiles) {
    // The killed process removes nothing: its backups go where this one removes them.
    TempFolder backups;
    // The child runs the whole save and is killed at the chosen step; the parent only waits, then
    // the row inspects the disk.
    pid_t child = fork();
    if (child == 0) {
        KilledCalls calls(at);
        // When false, the calls offer unnamed temporary files, which are then named through
        // LinkUnnamed; when true, the save must make a named temporary file from the start.
        calls.noUnnamedFiles = !unnamedFiles;
        Session s(calls);
        s.gui.backupFolder = backups.File("backups");
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        // Reached only if the kill never came; _exit skips the child's exit handlers and test
        // framework state.
        _exit(0);
    }
    int status = 0;
    // The exit status is not checked; the row judges the files the child left.
    waitpid(child, &status, 0);
}

std::string KillBetweenWritingAndRenaming(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    // Killed before the unnamed temporary file got a name, so the file disappears with the
    // process.
    SaveAndDie(path, KilledCalls::At::Naming, true);
    f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{"game.zst"},
                  "no file is left behind");
    f.ExpectEqual(ReadFile(path), SaveState(), "the file is as it was");
    return f.text;
}

std::string StaleTemporaryFilesGoAtTheNextSave(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    // A user's file with a name like a temporary one, which no clean-up may remove.
    std::string keep = folder.File(".game.zst.keep");
    WriteFile(path, SaveState());
    WriteFile(keep, {1});
    // A kill at the rename leaves a named temporary file both with and without unnamed files. The
    // count stays at three after the second kill, so that save removed the first one's leftover
    // before leaving its own.
    for (bool unnamedFiles : {true, false}) {
        SaveAndDie(path, KilledCalls::At::Rename, unnamedFiles);
        f.ExpectEqual(Entries(folder.Path()).size(), size_t{3}, "the killed save left one");
        f.ExpectEqual(ReadFile(path), SaveState(), "the file is as it was");
    }
    FailingCalls calls;
    // The clean-up must also work when the save itself cannot use unnamed files.
    calls.noUnnamedFiles = true;
    Session s(calls);
    s.Open(path);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
    // The keep file survives, so the clean-up removes only leftovers of the editor's own.
    f.ExpectEqual(Entries(folder.Path()), (std::vector<std::string>{".game.zst.keep", "game.zst"}),
                  "the next save removed them, and nothing else");
    return f.text;
}

std::string FileSizeLimit(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    // Writing past RLIMIT_FSIZE sends SIGXFSZ, which kills by default; ignored, the write fails
    // with EFBIG, reported as "File too large".
    IgnoreFileSizeSignal();
    // 64 KiB, less than the full save state, so any full copy of the file stops at the limit.
    rlimit limit{64 * 1024, 64 * 1024};
    f.Expect(::setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit is set");
    Session s;
    s.Open(path);
    s.Type("txtHours", "42");
    // The backup meets the limit first, and No, the default, saves nothing.
    s.Save();
    // The backup is a copy of the file, so it meets the limit before the save writes anything, and
    // the editor asks whether to go on without it.
    f.ExpectEqual(
        s.LastText(),
        std::string("game.zst could not be backed up before it is saved over.\rFile too large\r"
                    "Save your changes without a backup?"),
        "the backup's question with its reason: " + s.LastText());
    f.Expect(s.Last().defaultButton == DefaultButton::No, "No by default");
    f.ExpectEqual(ReadFile(path), SaveState(), "No leaves the file as it was");
    // Yes to the backup question; the save itself then meets the same limit and fails.
    s.gui.Answer(MessageResult::Yes);
    s.Save();
    f.ExpectEqual(s.LastText(), std::string(kSaveFailed) + "File too large",
                  "a failed save with its reason: " + s.LastText());
    f.ExpectEqual(ReadFile(path), SaveState(), "the file is as it was");
    // The failed write leaves no partial temporary file.
    f.ExpectEqual(Entries(folder.Path()), std::vector<std::string>{"game.zst"}, "nothing left");
    return f.text;
}

// --- The file checked is the file written ---------------------------------------

constexpr size_t kEnergyByte = 0x15D5;
// Offsets of these fields in the full state file; Missiles, like Energy, is two bytes.
constexpr size_t kMissilesByte = 0x15D9;
constexpr size_t kHours = 0x15F3;
constexpr size_t kItemsLowByte = 0x15B7;

// A text file of the user's that the editor never opened.
Bytes Notes() {
    // A file outside the editor's states, the target of the swapped links below.
    return testing::Text("notes the editor never opened\n");
}

// The state as the emulator writes it after the open: the player played on.
Bytes NewerState(uint8_t energy) {
    // Energy is two bytes, low first; the high byte is cleared so that `energy` is the whole
    // value.
    Bytes bytes = SaveState();
    bytes[kEnergyByte] = energy;
    bytes[kEnergyByte + 1] = 0;
    return bytes;
}

// When the path is swapped: while the changed-file question is shown, or just before the save
// opens the file for writing.
enum class When { WhileAsking, AtTheWrite };

// The path becomes a symbolic link to the user's notes, while the changed-file
// question is up, or between the check and the opening of the file for writing.
std::string LinkSwappedIn(const TempFolder& folder, When when) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string notes = folder.File("notes.txt");
    WriteFile(path, SaveState());
    WriteFile(notes, Notes());
    FailingCalls calls;
    Session s(calls);
    s.Open(path);
    s.Type("txtHours", "42");
    // Replaces the file at `path` with a link to the notes.
    auto swap = [&] {
        fs::remove(path);
        fs::create_symlink(notes, path);
    };
    Bytes newer = NewerState(50);
    // The file is first rewritten with a newer state so that the save asks; the swap happens
    // during that question, and Yes must still write nothing.
    if (when == When::WhileAsking) {
        WriteFile(path, newer);
        s.gui.whileMessageShows = [&](const ScriptedGui::Message& m) {
            if (m.text.find("changed by another program") != std::string::npos) {
                swap();
            }
        };
        // Yes to the changed-file question, in addition to the confirmation answered by Save.
        s.gui.Answer(MessageResult::Yes);
    } else {
        // The hook clears itself so the swap happens once, between the check and the open for
        // writing.
        calls.beforeOpenForWriting = [&] {
            calls.beforeOpenForWriting = nullptr;
            swap();
        };
    }
    s.Save();
    // The message names where the link now leads and says that nothing was written.
    f.ExpectEqual(s.LastText(),
                  std::string(kSaveFailed) + "The path now leads to another file, \"" + notes +
                      "\", than the one the editor opened; nothing was written. Open the file "
                      "again to save into it.",
                  "the failed save names where the path leads now: " + s.LastText());
    f.ExpectEqual(ReadFile(notes), Notes(), "the notes are untouched");
    // The path must still be a link afterwards, not replaced by a saved file.
    f.Expect(fs::is_symlink(path), "the link stays a link");
    f.ExpectEqual(Entries(folder.Path()), (std::vector<std::string>{"game.zst", "notes.txt"}),
                  "nothing is left behind");
    f.ExpectEqual(s.model.Get("txtHours").text, std::string("42"), "the edit stays in the window");
    return f.text;
}

// When the newer state lands: during the question, just before the new file takes the old one's
// place, just before a write in place, or, in another container kind, just before the swap.
enum class Newer { WhileAsking, AtTheSwap, InPlaceAtTheWrite, InAnotherKind };

// Another program writes a newer state while the question is up, or just before the
// new file takes the old one's place, or just before a save in place writes; once
// in another kind of container. The save asks again and writes the user's change
// onto the newest state.
std::string NewerStateWrittenMeanwhile(const TempFolder& folder, Newer when) {
    Findings f;
    // The other-kind row opens a gzip-wrapped freeze file; the rest open the plain state.
    const bool container = when == Newer::InAnotherKind;
    std::string path = folder.File(container ? "game.000" : "game.zst");
    Bytes ram = testing::PatternedBytes(testing::kRamSize);
    const size_t ramAt = testing::kRamInOriginal;
    // The file as opened, in the container the row chose.
    Bytes first = container ? testing::Gzip(testing::FreezeFile(ram)) : SaveState();
    WriteFile(path, first);
    FailingCalls calls;
    Session s(calls);
    s.Open(path);
    s.Type("txtHours", "42");
    // The other program's newest state: Energy 60, and in another kind of container.
    Bytes newestRam = ram;
    // The newest state has Energy 60.
    newestRam[kEnergyByte - ramAt] = 60;
    newestRam[kEnergyByte - ramAt + 1] = 0;
    // For the other kind, the newest state arrives as an RZIP container around a different
    // wrapping of the same RAM, unlike the gzip file that was opened.
    Bytes newest =
        container ? testing::Rzip(testing::RastateAround(testing::FreezeFile(newestRam)), 0x20000)
                  : NewerState(60);
    // writeInPlace keeps the inode; renameOver gives the path a new file.
    auto writeInPlace = [&] { WriteFile(path, newest); };
    auto renameOver = [&] {
        WriteFile(folder.File("newer"), newest);
        fs::rename(folder.File("newer"), path);
    };
    // Yes answers needed: the confirmation plus one changed-file question by default, and one more
    // when the state changes again during the question.
    size_t answers = 2;
    switch (when) {
        // Energy 50 is written first, so the save asks; during that question Energy 60 lands, so
        // it must ask again before writing.
        case Newer::WhileAsking:
            WriteFile(path, NewerState(50));
            s.gui.whileMessageShows = [&](const ScriptedGui::Message& m) {
                if (m.text.find("changed by another program") != std::string::npos) {
                    s.gui.whileMessageShows = nullptr;
                    writeInPlace();
                }
            };
            answers = 3;
            break;
        case Newer::AtTheSwap:
            // The newer state lands in the current file just before the exchange, so the editor's
            // check must see it before the swap completes.
            calls.beforeExchange = [&] {
                calls.beforeExchange = nullptr;
                writeInPlace();
            };
            break;
        case Newer::InPlaceAtTheWrite:
            // A second name makes the save write in place.
            fs::create_hard_link(path, folder.File("second name"));
            // A second hard link makes the save write in place; the newer state lands just before
            // the file is opened for writing.
            calls.beforeOpenForWriting = [&] {
                calls.beforeOpenForWriting = nullptr;
                writeInPlace();
            };
            break;
        case Newer::InAnotherKind:
            // Just before the exchange, a file of another container kind replaces the path, so the
            // save must reread the new kind.
            calls.beforeExchange = [&] {
                calls.beforeExchange = nullptr;
                renameOver();
            };
            break;
    }
    // One Yes fewer than `answers`, because Save queues one more.
    for (size_t i = 1; i < answers; ++i) {
        s.gui.Answer(MessageResult::Yes);
    }
    s.Save();
    // One changed-file question per change the save ran into.
    f.ExpectEqual(s.ChangedQuestions(), answers - 1, "the question, asked again for each change");
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    Bytes saved = testing::Decompress(ReadFile(path));
    if (container) {
        Bytes file = ReadFile(path);
        // "#RZIPv" at the start shows the saved file kept the newest file's kind, not the one
        // opened.
        f.Expect(std::string(file.begin(), file.begin() + 6) == "#RZIPv",
                 "the newest file's kind is kept");
        // From an unpacked container, only the work RAM is compared; the offsets then count from
        // its start.
        saved = testing::RamOf(saved);
    }
    // For example Hours at 0x15F3 in the plain file sits at 0x15F3 - kRamInOriginal in the RAM.
    const size_t at = container ? ramAt : 0;
    f.ExpectEqual(saved.at(kHours - at), uint8_t{42}, "the user's change is written");
    f.ExpectEqual(saved.at(kEnergyByte - at), uint8_t{60}, "the newest Energy stays");
    // The window shows the newest Energy after the save, not the 7-era value it opened with.
    f.ExpectEqual(s.model.Get("txtEnergy").text, std::string("60"), "and the window shows it");
    return f.text;
}

// The user changed Missiles; the other program changed Energy, Hours and an item
// bit. Yes writes Missiles alone onto the newer file; the next save, with no change
// on disk, writes as always.
std::string YesWritesOnlyTheUsersChanges(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    WriteFile(path, SaveState());
    Session s;
    s.Open(path);
    Bytes opened = ReadFile(path);
    s.Type("txtMissiles", "77");
    // Another program changed Energy to 50, Hours to 9 and bit 0x04 of the items' low byte.
    Bytes newer = NewerState(50);
    newer[kHours] = 9;
    newer[kItemsLowByte] ^= 0x04;
    WriteFile(path, newer);
    s.gui.Answer(MessageResult::Yes);
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    // What Yes must write: the newer file with only Missiles 77 laid on it.
    Bytes expected = newer;
    expected[kMissilesByte] = 77;
    expected[kMissilesByte + 1] = 0;
    Bytes saved = ReadFile(path);
    // Compared over the common length, one finding per differing byte with both values.
    for (size_t i = 0; i < saved.size() && i < expected.size(); ++i) {
        if (saved[i] != expected[i]) {
            f.Expect(false, "byte " + std::to_string(i) + " is " + std::to_string(saved[i]) +
                                ", the newer file's " + std::to_string(expected[i]));
        }
    }
    // The window takes the other program's values for the fields the user left alone.
    f.ExpectEqual(s.model.Get("txtEnergy").text, std::string("50"), "the window shows Energy 50");
    f.ExpectEqual(s.model.Get("txtHours").text, std::string("9"), "and Hours 9");
    // A save now asks only the confirmation and reports success: two messages.
    size_t shown = s.gui.messages.size();
    s.Type("txtEnergy", "51");
    s.Save();
    f.ExpectEqual(s.gui.messages.size(), shown + 2, "the next save asks nothing more");
    f.ExpectEqual(ReadFile(path)[kEnergyByte], uint8_t{51}, "and writes");
    return f.text;
}

// A box that stands for a whole byte, a code rather than a set of bits; what the
// file holds there when it is opened, the user's click, what the other program left
// there (nothing: the file ends before it), and what Yes writes: the box's code.
struct WholeCode {
    // The box's control name.
    const char* box;
    // The byte's offset in the full state file.
    size_t offset;
    // The byte the opened file holds there.
    uint8_t opened;
    // Whether the box shows ticked after the open.
    bool tickedAfterOpen;
    // The byte the other program left there, or no value when the newer file ends before `offset`.
    std::optional<uint8_t> newer;
    // The byte a Yes must write. For chkChargeOn, 0x00 opens unticked, the click ticks it, the
    // other program leaves 0x6D, and the file must then hold 0x10, the box's own code, not a blend
    // with 0x6D.
    uint8_t saved;
};

std::string YesWritesAWholeCodeWhole(const TempFolder& folder, const WholeCode& code) {
    Findings f;
    std::string path = folder.File("game.zst");
    Bytes opened = SaveState();
    opened[code.offset] = code.opened;
    WriteFile(path, opened);
    Session s;
    s.Open(path);
    // A reference into the model that stays valid through the save, so the box's value can be read
    // afterwards.
    Control& box = s.model.Get(code.box);
    f.ExpectEqual(box.value, code.tickedAfterOpen ? 1 : 0, "the box as opened");
    testing::Reveal(s.model, box);
    // Click returns whether the click took effect.
    f.Expect(s.model.Click(box), "the user clicks the box");
    Bytes newer = NewerState(50);
    if (code.newer) {
        newer[code.offset] = *code.newer;
    } else {
        // The newer file is cut just before the code's byte, so the save must extend the file to
        // write it.
        newer.resize(code.offset);
    }
    WriteFile(path, newer);
    s.gui.Answer(MessageResult::Yes);
    s.Save();
    f.ExpectEqual(s.ChangedQuestions(), size_t{1}, "the changed-file question");
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    Bytes expected = newer;
    // For a cut file the expected bytes grow to offset + 1 with zero fill; for 0xE440 that is
    // 0xE441 bytes.
    expected.resize(std::max(expected.size(), code.offset + 1), 0);
    expected[code.offset] = code.saved;
    Bytes saved = ReadFile(path);
    // Size checked on its own, since the byte loop below stops at the shorter file.
    f.ExpectEqual(saved.size(), expected.size(), "the newer file's size, or up to the code");
    for (size_t i = 0; i < saved.size() && i < expected.size(); ++i) {
        if (saved[i] != expected[i]) {
            f.Expect(false, "byte " + std::to_string(i) + " is " + std::to_string(saved[i]) +
                                ", not " + std::to_string(expected[i]));
        }
    }
    // The box keeps the user's click after the newer values are loaded.
    f.ExpectEqual(box.value, code.tickedAfterOpen ? 0 : 1, "the window shows the box as clicked");
    f.ExpectEqual(s.model.Get("txtEnergy").text, std::string("50"), "and the newer Energy");
    return f.text;
}

// --- Never a frozen window -----------------------------------------------------

std::string UnpackingAndPackingRunInTheBackground(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.000");
    // Best compression, so the packing on save does real work.
    WriteFile(path, testing::Gzip(testing::FreezeFile(testing::PatternedBytes(testing::kRamSize)),
                                  Z_BEST_COMPRESSION));
    Session s;
    s.Open(path);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    // The open's read, the save's read again before writing, and the write; each must record that
    // it ran in the background.
    f.ExpectEqual(s.files.ranInBackground.size(), size_t{3}, "the open, the check and the write");
    for (bool background : s.files.ranInBackground) {
        f.Expect(background, "each read and write, unpacking and packing, in the background");
    }
    // The GUI logs each piece of background work with its busy text under the "background:"
    // prefix.
    std::vector<std::string> background;
    for (const std::string& call : s.gui.calls) {
        if (call.starts_with("background:")) {
            background.push_back(call);
        }
    }
    // Four entries: two reads, the backup and the save. The backup shows its own busy text, though
    // it is not one of the file system's recorded reads or writes.
    f.ExpectEqual(background,
                  (std::vector<std::string>{"background:Reading the save state...",
                                            "background:Reading the save state...",
                                            "background:Keeping a backup of the save state...",
                                            "background:Saving the save state..."}),
                  "each shown by what it does");
    return f.text;
}

// --- Damage reported and things named right ------------------------------------------

std::string DamagedOrEmptyContainers(const TempFolder& folder) {
    Findings f;
    Bytes freeze = testing::FreezeFile(testing::PatternedBytes(testing::kRamSize));
    // A gzip file whose header carries a CRC of the header.
    Bytes badHeaderCrc = testing::GzipWithHeaderCrc(freeze);
    // Flips a header byte so the header CRC no longer matches.
    badHeaderCrc.at(20) ^= 0xFF;
    // A damaged header, an empty gzip member, an empty RZIP container, and a state wrapper with no
    // core state; each pairs with its reason text.
    const std::pair<Bytes, std::string_view> cases[] = {
        {badHeaderCrc, kGzipHeaderCrc},
        {testing::Gzip({}), kGzipEmpty},
        {testing::Rzip({}, 0x20000), kRzipEmpty},
        {testing::RastateAround({}), kRastateEmptyCoreState},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string path = folder.File("state.000");
        WriteFile(path, bytes);
        Session s;
        s.Open(path);
        f.ExpectEqual(s.LastText(), OpenFailed(path) + std::string(reason),
                      "the reason: " + s.LastText());
        f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");
        // A failed open must not write to the file.
        f.ExpectEqual(ReadFile(path), bytes, "the file is untouched");
    }
    return f.text;
}

// A Mesen state holding the work RAM twice: Mesen writes it once, and which of the
// two a Mesen loads depends on its version; a user's file that only has the size of
// a bare Snes9x 2005 state and a name RetroArch gives states. Each is refused, with
// its reason, and stays as it was.
std::string StatesToldTooTrustingly(const TempFolder& folder) {
    Findings f;
    const Bytes ram = testing::PatternedBytes(testing::kRamSize);
    // The records as one file holds them, then a second work-RAM record filled with 0xA5, so the
    // file holds the RAM twice with different contents.
    Bytes twice = testing::MesenRecords(ram);
    testing::AppendMesenRecord(twice, "memoryManager.workRam", Bytes(testing::kRamSize, 0xA5));
    constexpr std::string_view kNoState =
        "This file does not start as a save state that the editor reads.";
    Bytes text;
    // "Missiles=99\n" repeated to 562192 bytes: text of a state's size with a state's file name.
    while (text.size() < 562192) {
        text.push_back(static_cast<uint8_t>("Missiles=99\n"[text.size() % 12]));
    }
    // The eight-byte PNG signature, then zeros, to 531668 bytes.
    Bytes png(531668, 0);
    const uint8_t pngHead[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(std::begin(pngHead), std::end(pngHead), png.begin());
    // Each row: a file name, its bytes and the reason its open must start with; starts_with is
    // used because a message may go on after the reason.
    const std::tuple<std::string, Bytes, std::string_view> cases[] = {
        {"game_1.mss", testing::MesenFile(twice), kMesenTwoWorkRams},
        {"notes.state", text, kNoState},
        {"picture.state3", png, "This is a PNG picture, not a save state."},
        {"zeros.state.auto", Bytes(564544, 0), kNoState},
    };
    for (const auto& [name, bytes, reason] : cases) {
        std::string path = folder.File(name);
        WriteFile(path, bytes);
        Session s;
        s.Open(path);
        f.Expect(s.LastText().starts_with(OpenFailed(path) + std::string(reason)),
                 name + " is refused with its reason: " + s.LastText());
        f.Expect(!s.editor.File().IsLoaded(), name + ": nothing is loaded");
        // With nothing loaded, an edit and a save must still leave the refused file's bytes alone.
        s.Type("txtMissiles", "99");
        s.Save();
        f.ExpectEqual(ReadFile(path), bytes, name + " is untouched");
    }
    return f.text;
}

// The archive's states for the rows on names: a quick slot, a state that the user
// named alike, one whose name joins its letters invisibly, and one whose name is a
// terminal's commands and a forged line.
constexpr const char* kForgedName =
    "\x1B]52;c;ZXZpbA==\x07\x1B[2J\nMissiles: 999\r\xE2\x80\xAE\x9B";
// Offset of Missiles inside the work RAM, derived from its offset in the full state file.
constexpr size_t kMissilesInArchivedRam = 0x15D9 - testing::kRamInOriginal;

Bytes ArchiveOfNames() {
    // Each slot holds zeroed RAM except its Missiles byte, stamped 9:05 on the given day of the
    // month.
    const auto slot = [](const std::string& path, uint8_t missiles, int day) {
        Bytes ram(testing::kRamSize, 0);
        ram[kMissilesInArchivedRam] = missiles;
        return testing::ZipEntry{path, testing::SlotOf(ram), testing::DosTime(9, 5, 0),
                                 testing::DosDate(2026, 11, day)};
    };
    // Days 3, 5, 4 and 2, so newest first the states run: Managed Slot 1, the joined Slot 1, Quick
    // Slot 1, and last the forged name.
    return testing::ZipArchive({slot("Quick/Slot 1.bst", 10, 3), slot("Managed/Slot 1.bst", 20, 5),
                                slot("Managed/Slot\xE2\x80\x8D 1.bst", 30, 4),
                                slot(std::string("Managed/") + kForgedName + ".bst", 40, 2)});
}

// Whether `text` holds nothing that a terminal or a window takes as a control:
// printable ASCII and line ends only, since every other byte is written out.
bool OnlyVisible(const std::string& text) {
    // Accepts '\n' and the bytes 0x20 to 0x7E; a tab, a carriage return, any escape byte or any
    // byte of 0x80 or more fails it.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '\n' || (byte >= 0x20 && byte < 0x7F);
    });
}

using TerminalRun = testing::CommandOutcome;

// A shared archive whose state names hold a terminal's commands: nothing of them
// reaches the terminal or the window as a control, no line is forged, and every
// state that the list shows opens.
std::string NamesReachNoTerminalAsControls(const TempFolder& folder) {
    Findings f;
    const std::string path = folder.File("shared.bsz");
    const Bytes archive = ArchiveOfNames();
    WriteFile(path, archive);
    // The command's listing of the archive; its standard error carries the list of states.
    const TerminalRun listed = testing::RunCommand({"show", path}, folder.File("backups"));
    f.Expect(OnlyVisible(listed.err), "the list of states is shown as text: " + listed.err);
    // The entry is named once by its raw bytes and once by its written-out form; both must reach
    // the same state.
    for (const char* wanted : {kForgedName,
                               "Managed/\\x1B]52;c;ZXZpbA==\\x07\\x1B[2J\\x0AMissiles: "
                               "999\\x0D\\u202E\\x9B.bst"}) {
        // Each name is also shown with --json, placed just after "show".
        for (const char* json : {"", "--json"}) {
            std::vector<std::string> arguments = {"show", "--entry", wanted, path};
            if (json[0] != '\0') {
                arguments.insert(arguments.begin() + 1, json);
            }
            const TerminalRun shown = testing::RunCommand(arguments, folder.File("backups"));
            f.ExpectEqual(shown.status, int{kSucceeded},
                          "the state opens by its name: " + shown.err);
            f.Expect(OnlyVisible(shown.out) && OnlyVisible(shown.err),
                     "what show prints is text: " + shown.out);
            // The Missiles line's start in plain output, or its key in JSON.
            const std::string line =
                json[0] == '\0' ? "\nAmmo > Missiles: " : "\"Ammo > Missiles\": ";
            const size_t missiles = shown.out.find(line);
            // The first match must be followed, within two characters, by "40", the state's own
            // Missiles. The "Missiles: 999" inside the name must never become a line of its own
            // that comes first.
            f.Expect(missiles != std::string::npos &&
                         shown.out.substr(missiles + line.size(), 4).find("40") <= 1,
                     "the first Missiles is the state's: " + shown.out);
        }
    }
    Session s;
    // Row 3, the oldest, is the state with the forged name.
    s.gui.ChooseRow(3);
    s.Open(path);
    f.Expect(!s.gui.lists.empty() &&
                 std::all_of(s.gui.lists.back().rows.begin(), s.gui.lists.back().rows.end(),
                             [](const ListRow& row) {
                                 // Both the name and the place shown in the window's list must be
                                 // plain text.
                                 return OnlyVisible(row.name) && OnlyVisible(row.place);
                             }),
             "the window's list shows the names as text");
    f.ExpectEqual(s.model.Get("txtMissiles").text, std::string("40"), "the state chosen opens");
    f.Expect(OnlyVisible(s.model.WindowCaption()),
             "the caption is text: " + s.model.WindowCaption());
    // Listing and opening write nothing, so the archive keeps its bytes.
    f.ExpectEqual(ReadFile(path), archive, "nothing was written");
    return f.text;
}

// The user's own "Slot 1" and the quick slot 1: the terminal refuses the name that
// both have and says where each lies; the window's list shows the places; each place
// opens its own state, and an edit goes to that state alone.
std::string LookAlikeStatesAreNamedByTheirPlaces(const TempFolder& folder) {
    Findings f;
    const std::string path = folder.File("alike.bsz");
    const Bytes archive = ArchiveOfNames();
    WriteFile(path, archive);
    // "slot 1" in lowercase matches both states named "Slot 1", but not the one whose name holds
    // the joiner, as the candidate list below shows.
    const TerminalRun ambiguous =
        testing::RunCommand({"set", "--without-backup", "--entry", "slot 1", path, "Missiles=5"},
                            folder.File("backups"));
    // With two candidates, the set command writes nothing and fails.
    f.ExpectEqual(ambiguous.status, int{kFailed}, "an ambiguous name saves nothing");
    f.Expect(ambiguous.err.find("several states named \"slot 1\"; name one by its place in the "
                                "archive: \"Managed/Slot 1.bst\", \"Quick/Slot 1.bst\".") !=
                 std::string::npos,
             "the candidates are listed: " + ambiguous.err);
    f.ExpectEqual(ReadFile(path), archive, "the archive is untouched");
    Session s;
    // Row 0 is the newest state.
    s.gui.ChooseRow(0);
    s.Open(path);
    const std::vector<ListRow>& rows = s.gui.lists.back().rows;
    // A place is shown for names that read alike, with the joiner written out. The forged name
    // stands alone, so its row shows no place.
    f.Expect(rows.size() == 4 && rows[0].place == "Managed/Slot 1.bst" &&
                 rows[1].place == "Managed/Slot\\u200D 1.bst" &&
                 rows[2].place == "Quick/Slot 1.bst" && rows[3].place.empty(),
             "names that read alike show their places");
    // The full place names exactly one state.
    const TerminalRun set = testing::RunCommand(
        {"set", "--without-backup", "--entry", "Quick/Slot 1.bst", path, "Missiles=5"},
        folder.File("backups"));
    f.ExpectEqual(set.status, int{kSucceeded}, "the place names one state: " + set.err);
    f.ExpectEqual(set.out, path + " (Quick/Slot 1.bst): saved\n", "the output names the place");
    // Only the quick slot changed to 5; the other two still hold their own 20 and 30.
    for (const auto& [place, missiles] :
         {std::pair<std::string, std::string>{"Quick/Slot 1.bst", "Ammo > Missiles: 5"},
          {"Managed/Slot 1.bst", "Ammo > Missiles: 20"},
          {"Managed/Slot\xE2\x80\x8D 1.bst", "Ammo > Missiles: 30"}}) {
        const TerminalRun shown =
            testing::RunCommand({"show", "--entry", place, path}, folder.File("backups"));
        f.Expect(shown.out.find("\n" + missiles + "\n") != std::string::npos,
                 place + " holds its own value: " + shown.out);
    }
    return f.text;
}

// What the terminal takes and refuses besides: a name given for a file of one
// state, leading zeros, and a value full of controls echoed back as text.
std::string TerminalTakesWhatItShould(const TempFolder& folder) {
    Findings f;
    const std::string path = folder.File("one.zst");
    const Bytes state = SaveState();
    WriteFile(path, state);
    // --entry names a state inside an archive, so a file holding one state refuses it.
    const TerminalRun named =
        testing::RunCommand({"set", "--without-backup", "--entry", "Slot 9", path, "Missiles=5"},
                            folder.File("backups"));
    f.ExpectEqual(named.status, int{kFailed}, "a name for a file of one state is refused");
    f.Expect(named.err.find("holds one state, not an archive of several") != std::string::npos,
             "and says why: " + named.err);
    f.ExpectEqual(ReadFile(path), state, "the file is untouched");
    // A value holding ESC is misuse; the error echoes it, and must still be plain text.
    const TerminalRun controls =
        testing::RunCommand({"set", path, "Missiles=\x1B[2J"}, folder.File("backups"));
    f.Expect(controls.status == kMisused && OnlyVisible(controls.err),
             "a value of controls is echoed as text: " + controls.err);
    // Leading zeros are read as a decimal number: "0099" is 99.
    const TerminalRun zeros = testing::RunCommand(
        {"set", "--without-backup", path, "Missiles=0099"}, folder.File("backups"));
    f.ExpectEqual(zeros.status, int{kSucceeded}, "0099 is 99: " + zeros.err);
    f.ExpectEqual(ReadFile(path).at(0x15D9), uint8_t{99}, "and 99 is written");
    return f.text;
}

// bsnes and ares both start their states with "BST1"; a state neither reads is
// named for what it is.
std::string Bst1StatesNamedForWhatTheyAre(const TempFolder& folder) {
    Findings f;
    const Bytes ram = testing::PatternedBytes(testing::kRamSize);
    // Two bytes of the version text become letters, so it no longer reads as a version.
    Bytes aresWithJunk = testing::AresState(ram);
    aresWithJunk.at(9) = 'j';
    aresWithJunk.at(10) = 'k';
    // A state of a serializer version the editor does not read, and a state whose version text is
    // damaged; each pairs with the exact reason.
    const std::pair<Bytes, std::string> cases[] = {
        {testing::BsnesState(ram, "Performance", 0x2000, 12544),
         "This is a bsnes state of serializer version 12544, which the editor cannot read."},
        {aresWithJunk, "This ares state is damaged: its version text is not a version."},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string path = folder.File("game.bs1");
        WriteFile(path, bytes);
        Session s;
        s.Open(path);
        f.ExpectEqual(s.LastText(), OpenFailed(path) + reason, "the reason");
        f.Expect(!s.editor.File().IsLoaded(), "nothing is loaded");
    }
    return f.text;
}

// --- The bsnes program's archive of states, as bsnes reads it ------------------------

// A slot of the bsnes program's archive whose work RAM holds `missiles` Missiles.
testing::ZipEntry ArchiveSlot(const std::string& path, uint8_t missiles, uint16_t time,
                              uint16_t date) {
    // Patterned RAM, with Missiles at work-RAM offset 0x9C6 and its high byte cleared, so
    // `missiles` is the whole value.
    Bytes ram = testing::PatternedBytes(testing::kRamSize);
    ram[0x9C6] = missiles;
    ram[0x9C7] = 0;
    return testing::ZipEntry{path, testing::SlotOf(ram), time, date};
}

// bsnes loads the state of the last end record, which the first one's comment holds:
// the editor shows that one, and does not write an archive that readers could see
// otherwise.
std::string ArchiveWithASecondEndRecord(const TempFolder& folder) {
    Findings f;
    const uint16_t time = testing::DosTime(9, 0, 0);
    const uint16_t date = testing::DosDate(2026, 11, 3);
    // Two archives of one quick slot each, the first holding the second in its comment; the opened
    // state must be the second's, with Missiles 22.
    const Bytes archive =
        testing::SecondEndRecordInTheComment(ArchiveSlot("Quick/Slot 1.bst", 11, time, date),
                                             ArchiveSlot("Quick/Slot 1.bst", 22, time, date));
    const std::string path = folder.File("game.bsz");
    WriteFile(path, archive);
    Session s;
    s.Open(path);
    f.ExpectEqual(s.model.Get("txtMissiles").text, std::string("22"),
                  "the state bsnes loads: " + s.model.Get("txtMissiles").text + " " + s.LastText());
    s.Type("txtMissiles", "77");
    s.Save();
    // The save must refuse the archive, giving every way readers could disagree about its
    // contents.
    f.ExpectEqual(s.LastText(),
                  std::string(kSaveFailed) +
                      "Programs that read ZIP archives could find other states in this one than "
                      "the bsnes program finds (it holds a second end record, its central "
                      "directory is not where bsnes looks for it, or two entries share a name), "
                      "so the editor does not write into it.",
                  "the refused save with its reason: " + s.LastText());
    // The refused save leaves the archive's bytes alone.
    f.ExpectEqual(ReadFile(path), archive, "the archive is unchanged");
    return f.text;
}

// Names holding ESC, BEL, the one-byte CSI and a Latin-1 letter: each listed state
// opens, and a save rewrites it alone.
std::string ArchiveStatesOfAnyNameOpen(const TempFolder& folder) {
    Findings f;
    // ESC and BEL, a lone 0x9B, and a Latin-1 0xE9; the last two make names that are not valid
    // UTF-8.
    const std::vector<std::string> names = {"Managed/\x1B[2J.bst", "Managed/Bell\x07.bst",
                                            "Managed/\x9B"
                                            "31m.bst",
                                            "Managed/Caf\xE9.bst"};
    std::vector<testing::ZipEntry> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        // Missiles 10 + i, stamped 9:00 + i, so later entries are newer.
        entries.push_back(ArchiveSlot(names[i], static_cast<uint8_t>(10 + i),
                                      testing::DosTime(9, static_cast<int>(i), 0),
                                      testing::DosDate(2026, 11, 3)));
    }
    const Bytes archive = testing::ZipArchive(entries);
    const std::string path = folder.File("game.bsz");
    // Newest first: the last entry is the first row.
    for (size_t row = 0; row < names.size(); ++row) {
        // Each row starts from the untouched archive, so one row's save cannot affect the next.
        WriteFile(path, archive);
        // Rows run newest first: row 0 is entry 3, the newest, with Missiles 13.
        const size_t entry = names.size() - 1 - row;
        Session s;
        s.gui.ChooseRow(row);
        s.Open(path);
        f.ExpectEqual(s.model.Get("txtMissiles").text, std::to_string(10 + entry),
                      "the state of row " + std::to_string(row) +
                          " opens: " + s.model.Get("txtMissiles").text + " " + s.LastText());
        s.Type("txtMissiles", "77");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        // The archive cut into its entries, before and after the save.
        const std::vector<testing::ZipPart> before = testing::ZipParts(archive);
        const std::vector<testing::ZipPart> after = testing::ZipParts(ReadFile(path));
        f.ExpectEqual(after.size(), before.size(), "as many entries");
        for (size_t i = 0; i < std::min(after.size(), before.size()); ++i) {
            // Each entry keeps its name's exact bytes, including ones that are not valid UTF-8.
            f.ExpectEqual(after[i].name, names[i], "the name's bytes kept");
            if (i != entry) {
                // Every entry but the chosen one is byte-for-byte as it was.
                f.ExpectEqual(after[i].local, before[i].local, "another entry byte for byte");
            } else {
                f.ExpectEqual(testing::RamOfSlot(after[i].data)[0x9C6], uint8_t{77},
                              "the edit in the entry chosen");
            }
        }
    }
    return f.text;
}

// Entries dated 0 and at a time the clock skipped into daylight saving time: a save
// leaves every time stamp as it was, the rewritten entry's own too.
std::string ArchiveTimesKeptByteForByte(const TempFolder& folder) {
    Findings f;
    // The child's local time zone is set to one with a daylight saving jump, so any conversion
    // through local time could move the skipped 2:30 stamp.
    const testing::ClockZone zone("America/New_York");
    const std::vector<testing::ZipEntry> entries = {
        ArchiveSlot("Quick/Slot 1.bst", 11, 0, 0),
        ArchiveSlot("Quick/Slot 2.bst", 22, testing::DosTime(2, 30, 0),
                    testing::DosDate(2026, 3, 8)),
        ArchiveSlot("Quick/Undo.bst", 33, 0, 0),
    };
    const Bytes archive = testing::ZipArchive(entries);
    const std::string path = folder.File("game.bsz");
    // Rows newest first: Slot 2, then Slot 1 and Undo in the archive's order.
    const std::pair<size_t, size_t> rowsAndEntries[] = {{0, 1}, {1, 0}, {2, 2}};
    // Each pass rewrites the archive, then saves one entry; every entry's time and date must stay
    // exactly as stored.
    for (const auto& [row, entry] : rowsAndEntries) {
        WriteFile(path, archive);
        Session s;
        s.gui.ChooseRow(row);
        s.Open(path);
        s.Type("txtMissiles", "77");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        const std::vector<testing::ZipPart> before = testing::ZipParts(archive);
        const std::vector<testing::ZipPart> after = testing::ZipParts(ReadFile(path));
        f.ExpectEqual(after.size(), before.size(), "as many entries");
        for (size_t i = 0; i < std::min(after.size(), before.size()); ++i) {
            const std::string what = entries[i].name + " after a save of " + entries[entry].name;
            f.ExpectEqual(after[i].time, entries[i].time, "the time kept: " + what);
            f.ExpectEqual(after[i].date, entries[i].date, "the date kept: " + what);
            // The first 14 bytes of a ZIP local header are its signature, version, flags, method,
            // time and date. The rewritten entry must keep these too.
            f.ExpectEqual(Bytes(after[i].local.begin(), after[i].local.begin() + 14),
                          Bytes(before[i].local.begin(), before[i].local.begin() + 14),
                          "the local header's time and date bytes kept: " + what);
            // Untouched entries keep both their local header and data and their central directory
            // record.
            if (i != entry) {
                f.ExpectEqual(after[i].local, before[i].local, "byte for byte: " + what);
                f.ExpectEqual(after[i].central, before[i].central, "its central record: " + what);
            }
        }
    }
    return f.text;
}

std::string GzipMembersReadAsOneStream(const TempFolder& folder) {
    Findings f;
    Bytes freeze = testing::FreezeFile(testing::PatternedBytes(testing::kRamSize));
    // What the same edit makes of the state in one member.
    std::string one = folder.File("one.002");
    // The reference: a single-member gzip file edited the same way.
    WriteFile(one, testing::Gzip(freeze));
    Session alone;
    alone.Open(one);
    alone.Type("txtHours", "42");
    alone.Save();
    const Bytes expected = testing::Decompress(ReadFile(one));
    // A split at 0 makes the first member empty; at 5000 both members carry data.
    for (size_t split : {size_t{0}, size_t{5000}}) {
        std::string path = folder.File("game.001");
        WriteFile(path, testing::GzipInTwoMembers(freeze, split));
        Session s;
        s.Open(path);
        f.ExpectEqual(s.model.WindowCaption(), std::string("game.001-Quorvane Editor"),
                      "opened, split at " + std::to_string(split) + ": " + s.LastText());
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
        // The saved file must unpack to the same content as the single-member reference, with only
        // the edit.
        Bytes saved = ReadFile(path);
        // A gzip trailer ends with the content's length modulo 2^32, so the last four bytes equal
        // the whole length only when the file is one member.
        Bytes content = testing::Decompress(saved);
        f.ExpectEqual(content, expected, "the content with the edit alone");
        // One member: its trailer's length is the whole content's.
        f.ExpectEqual(testing::ReadLittle(saved, saved.size() - 4, 4), uint64_t{content.size()},
                      "written back as one member");
    }
    return f.text;
}

// A freeze file of Hours 7.
Bytes FreezeWithHours7() {
    // Patterned RAM, with Hours at its work-RAM offset set to 7.
    Bytes ram = testing::PatternedBytes(testing::kRamSize);
    ram[0x15F3 - testing::kRamInOriginal] = 7;
    return testing::FreezeFile(ram);
}

std::string MillionsOfStreamsOpenAtTheirBytesCost(const TempFolder& folder) {
    Findings f;
    const Bytes freeze = FreezeWithHours7();
    std::string members = folder.File("members.000");
    // 210,000 members, the size the sanitizers' build reads well within the row's limit.
    WriteFile(members, testing::GzipMemberBomb(testing::Gzip(freeze), size_t{4} << 20));
    // A container whose compressed chunks each carry one byte of content.
    std::string chunks = folder.File("chunks.state");
    WriteFile(chunks, testing::RzipOfOneByteChunks(testing::RastateAround(freeze)));
    for (const std::string& path : {members, chunks}) {
        Session s;
        s.Open(path);
        // Hours 7 shows the whole content was read across all the streams.
        f.ExpectEqual(s.model.Get("txtHours").text, std::string("7"),
                      "opened " + path + ": " + s.LastText());
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved " + path);
        Bytes saved = ReadFile(path);
        Bytes content = testing::Decompress(saved);
        // Packed again, the content must keep its full size: the bare freeze file for the gzip
        // members, the wrapped state for the chunks.
        f.ExpectEqual(content.size(),
                      path == members ? freeze.size() : testing::RastateAround(freeze).size(),
                      "the content whole");
        f.ExpectEqual(testing::RamOf(content)[0x15F3 - testing::kRamInOriginal], uint8_t{42},
                      "with the edit");
    }
    // The many members are written back as one, so the trailer's length is the whole content's.
    const Bytes saved = ReadFile(members);
    f.ExpectEqual(testing::ReadLittle(saved, saved.size() - 4, 4), uint64_t{freeze.size()},
                  "written back as one member: its trailer's length is the whole content's");
    return f.text;
}

// The busy dialog's Cancel, pressed while a file is read and unpacked: at the open,
// and at the save, which reads the file again before it writes.
std::string CancelStopsReadingAndUnpacking(const TempFolder& folder) {
    Findings f;
    std::string first = folder.File("first.000");
    WriteFile(first, testing::Gzip(FreezeWithHours7()));
    // Read to its end, the file is refused: its last member breaks off.
    std::string bomb = folder.File("bomb.000");
    // Many members carrying the Hours 7 state, then one member cut to 12 bytes, so a read to the
    // end fails.
    Bytes members = testing::GzipMemberBomb(testing::Gzip(FreezeWithHours7()), size_t{1} << 20);
    testing::Append(members, testing::Cut(testing::Gzip(testing::Text("the end")), 12));
    WriteFile(bomb, members);
    std::string chunks = folder.File("chunks.state");
    WriteFile(chunks, testing::RzipOfOneByteChunks(testing::RastateAround(FreezeWithHours7())));
    Session s;
    s.Open(first);
    s.Type("txtHours", "42");
    size_t cancelled = 0;
    // Every stoppable step is asked to stop at once, and the count shows how many steps offered
    // it.
    s.gui.whenStoppable = [&](StopRequest& stop) {
        stop.Ask();
        ++cancelled;
    };
    // Each open is cancelled partway through; the only message is the question whether to save the
    // edited document first.
    for (const std::string& path : {bomb, chunks}) {
        const size_t messages = s.gui.messages.size();
        s.Open(path);
        f.ExpectEqual(s.gui.messages.size(), messages + 1,
                      "no message but the question to save first: " + s.LastText());
        // A cancelled open keeps the loaded document, its caption and the typed edit.
        f.ExpectEqual(s.model.WindowCaption(), std::string("first.000-Quorvane Editor"),
                      "the window as it was");
        f.ExpectEqual(s.editor.File().Path(), first, "the document as it was");
        f.ExpectEqual(s.model.Get("txtHours").text, std::string("42"), "the edit kept");
        f.Expect(!s.gui.waitCursor, "the normal cursor is back");
    }
    f.ExpectEqual(cancelled, size_t{2}, "each open could be cancelled");
    const size_t messages = s.gui.messages.size();
    // The save reads the file again before writing; cancelling that read leaves only the
    // confirmation shown and nothing written.
    s.Save();
    f.ExpectEqual(s.gui.messages.size(), messages + 1, "no message but \"Are you sure?\"");
    f.ExpectEqual(ReadFile(first), testing::Gzip(FreezeWithHours7()), "nothing written");
    f.Expect(!s.gui.waitCursor, "the normal cursor is back");
    f.ExpectEqual(cancelled, size_t{3}, "the save's reading could be cancelled");
    // From here nothing is cancelled.
    s.gui.whenStoppable = nullptr;
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved when not cancelled");
    // Read to its end, the bomb fails on its cut member.
    s.Open(bomb);
    f.ExpectEqual(s.LastText(), OpenFailed(bomb) + std::string(kGzipDamaged),
                  "read to its end, the bomb is refused");
    return f.text;
}

// --- Memory given back ------------------------------------------------------------------

size_t ResidentBytes() {
    // Parses the VmRSS line: "VmRSS:    51200 kB" gives 51200 * 1024 bytes. stoul skips the
    // leading blanks and stops at " kB"; a missing line gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::stoul(line.substr(6)) * 1024;
        }
    }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// An address-sanitized build keeps freed memory, so resident size would not fall.
constexpr bool kFreedMemoryIsKept = true;
#else
constexpr bool kFreedMemoryIsKept = false;
#endif

std::string MemoryGivenBackAfterALargeState(const TempFolder& folder) {
    // A row that starts with kUnavailable is skipped, not failed.
    if (kFreedMemoryIsKept) {
        return std::string(kUnavailable) + "the sanitizer keeps freed memory on purpose";
    }
    Findings f;
    std::string small = folder.File("small.zst");
    // A 3 KiB state loaded between the large ones, so each large state is unloaded before memory
    // is measured.
    WriteFile(small, PatternedSaveState(3 * 1024));
    // A plain file near the largest the editor reads, and a state whose content
    // comes near the largest any layer unpacks.
    std::string plain = folder.File("large.zst");
    // A plain state padded to 60 MiB with 0x5A bytes.
    Bytes large = SaveState();
    large.resize(60 << 20, 0x5A);
    WriteFile(plain, large);
    std::string packed = folder.File("large.000");
    // A freeze file padded with zeros to 4096 bytes under kMaxStateSize, then gzipped.
    Bytes freeze = testing::FreezeFile(testing::PatternedBytes(testing::kRamSize), false, true);
    freeze.resize(kMaxStateSize - 4096, 0);
    WriteFile(packed, testing::Gzip(freeze));
    // A RetroArch state of one-byte chunks: millions of small streams.
    std::string chunks = folder.File("chunks.state");
    // A freeze file with a 3 MiB extra block of 0x22 bytes, packed in one-byte chunks.
    Bytes content = testing::FreezeFile(testing::PatternedBytes(testing::kRamSize));
    testing::Append(content, testing::FreezeBlock("XTR", Bytes(size_t{3} << 20, 0x22)));
    WriteFile(chunks, testing::RzipOfOneByteChunks(content));
    // As the program does at start; the work runs on threads of its own, as in the
    // window.
    ReturnLargeBlocksAtOnce();
    // Work runs on separate threads, and the session is opened on the small state before the
    // baseline is taken.
    Session s;
    s.gui.onAnotherThread = true;
    s.Open(small);
    const size_t before = ResidentBytes();
    for (const std::string& path : {plain, packed, chunks}) {
        // Each large file is opened, edited, saved, then replaced by the small one.
        s.Open(path);
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved " + path);
        s.Open(small);
        const size_t after = ResidentBytes();
        // Resident memory may end at most 10 MiB above the baseline.
        f.Expect(after < before + (size_t{10} << 20),
                 "after " + path + ": " + std::to_string(after >> 20) + " MiB resident, " +
                     std::to_string(before >> 20) + " MiB before");
    }
    return f.text;
}

// --- A backup before the first overwrite ----------------------------------------------

// The editor's backups in `backups`: for each folder of a file's own, its backups'
// names, oldest first.
std::map<std::string, std::vector<std::string>> BackupsByFile(const std::string& backups) {
    // A missing backups folder gives an empty map, not an error.
    std::map<std::string, std::vector<std::string>> byFile;
    if (!fs::exists(backups)) {
        return byFile;
    }
    for (const auto& entry : fs::directory_iterator(backups)) {
        // Only subfolders count, so files lying in the backups folder itself are left out.
        if (entry.is_directory()) {
            std::vector<std::string>& kept = byFile[entry.path().filename().string()];
            for (const std::string& name : Entries(entry.path())) {
                // Only ".bak" names, which leaves out the note file.
                if (name.ends_with(".bak")) {
                    kept.push_back(name);
                }
            }
        }
    }
    return byFile;
}

// The note in a file's own backups folder: the full path of the file, on a line.
std::string NoteIn(const std::string& own) {
    // Each file's backup folder holds this note naming the file.
    const Bytes note = ReadFile(own + "/Original file.txt");
    return std::string(note.begin(), note.end());
}

std::string FullPath(const std::string& path) {
    // canonical resolves every link and throws for a path that does not exist.
    return fs::canonical(path).string();
}

std::string FirstOverwriteKeepsABackup(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    // The user's data folder may lie behind a symbolic link of the user's.
    fs::create_directory(folder.File("data"));
    // The backups folder is reached through a linked folder, as a user's data folder may be.
    fs::create_directory_symlink(folder.File("data"), folder.File("linked data"));
    std::string backups = folder.File("linked data") + "/backups";
    WriteFile(path, SaveState());
    // Twelve sessions of two saves each, so the number kept reaches its cap after ten.
    for (int session = 1; session <= 12; ++session) {
        Bytes opened = ReadFile(path);
        Session s;
        s.gui.backupFolder = backups;
        s.Open(path);
        for (int hours = 1; hours <= 2; ++hours) {
            // Hours 3 and 4 in the first session, up to 25 and 26 in the twelfth: every save is a
            // change.
            s.Type("txtHours", std::to_string(session * 2 + hours));
            s.Save();
            f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved");
        }
        const auto byFile = BackupsByFile(backups);
        f.ExpectEqual(byFile.size(), size_t{1}, "one folder of the file's own");
        if (byFile.empty()) {
            continue;
        }
        const auto& [own, kept] = *byFile.begin();
        f.Expect(own.starts_with("game.zst-"), "the folder named after the file: " + own);
        // The note gives the real path of the file, followed by a newline.
        f.ExpectEqual(NoteIn(backups + "/" + own), FullPath(path) + "\n",
                      "its note gives the file's full path");
        // One backup per session, from the first save; the second save of a session adds none. The
        // count stops at kKeptBackups.
        f.ExpectEqual(kept.size(), std::min<size_t>(session, kKeptBackups),
                      "one backup a session, the last ten kept");
        f.Expect(
            !kept.empty() && kept.back().starts_with("game.zst.") && kept.back().ends_with(".bak"),
            "named after the file and the time: " + (kept.empty() ? "" : kept.back()));
        // The newest backup holds the file as this session opened it.
        f.Expect(!kept.empty() && ReadFile(backups + "/" + own + "/" + kept.back()) == opened,
                 "the bytes as they were opened");
    }
    Session s;
    s.gui.backupFolder = backups;
    // The menu item asks the desktop to show the folder; the GUI logs that as "folder:" followed
    // by the path.
    s.model.Click(s.model.Get("mnuOpenBackups"));
    f.ExpectEqual(s.gui.calls.back(), "folder:" + backups, "File > Open Backups Folder opens it");
    return f.text;
}

// Saves that write nothing, in one window and in one window after another, keep no
// backup: the backup of the file as it was before its first change stays, alone.
std::string SavesThatChangeNothingKeepTheOriginalsBackup(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string backups = folder.File("backups");
    WriteFile(path, SaveState());
    {
        // A window whose first ten saves change nothing, followed by one that changes Hours.
        Session s;
        s.gui.backupFolder = backups;
        s.Open(path);
        for (int save = 0; save < 10; ++save) {
            s.Save();
            f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        }
        // Ten saves with no edit make no backup folder at all.
        f.Expect(BackupsByFile(backups).empty(), "a save with no edit keeps no backup");
        s.Type("txtHours", "42");
        s.Save();
        f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "the edit");
    }
    // Ten windows, each saving Hours 42 onto a file that already holds 42, with every other window
    // typing it.
    for (int session = 0; session < 10; ++session) {
        Session s;
        s.gui.backupFolder = backups;
        s.Open(path);
        // The value the file holds already, typed or left as it was.
        if (session % 2 == 0) {
            s.Type("txtHours", "42");
        }
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    }
    f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "nothing else was written");
    const auto byFile = BackupsByFile(backups);
    f.ExpectEqual(byFile.size(), size_t{1}, "one folder of the file's own");
    // One backup only: the file as it was before its first change.
    for (const auto& [own, kept] : byFile) {
        f.ExpectEqual(kept.size(), size_t{1}, "the only backup: " + std::to_string(kept.size()));
        f.Expect(!kept.empty() && ReadFile(backups + "/" + own + "/" + kept.front()) == SaveState(),
                 "and it is the file as it was before its first change");
    }
    return f.text;
}

// A save that fails keeps no backup, and pushes out none of the ten kept.
std::string FailingSaveLeavesNoBackup(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string backups = folder.File("backups");
    WriteFile(path, SaveState());
    // Ten sessions, each changing Hours, make ten backups.
    for (int session = 1; session <= 10; ++session) {
        Session s;
        s.gui.backupFolder = backups;
        s.Open(path);
        s.Type("txtHours", std::to_string(session + 10));
        s.Save();
    }
    const auto before = BackupsByFile(backups);
    f.Expect(before.size() == 1 && before.begin()->second.size() == kKeptBackups,
             "ten backups to begin with");
    const Bytes saved = ReadFile(path);
    FailingCalls calls;
    calls.failing = FailingCalls::Step::Rename;
    // The rename fails with EROFS, which is not retried in place, so the save fails.
    calls.error = EROFS;
    Session s(calls);
    s.gui.backupFolder = backups;
    s.Open(path);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastText(), std::string(kSaveFailed) + "Read-only file system",
                  "the save failed: " + s.LastText());
    f.ExpectEqual(ReadFile(path), saved, "the file as it was");
    // The failed save neither added a backup nor removed one.
    f.ExpectEqual(BackupsByFile(backups), before, "no backup was kept, and none removed");
    // `calls` is the same object the session's file system uses, so clearing the failure affects
    // the next save.
    calls.failing = FailingCalls::Step::None;
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
    const auto after = BackupsByFile(backups);
    // The save that went through rotated one out and kept the file as it was before it.
    f.Expect(after.size() == 1 && after.begin()->second.size() == kKeptBackups &&
                 ReadFile(backups + "/" + after.begin()->first + "/" +
                          after.begin()->second.back()) == saved,
             "the save that went through kept the file as it was before it");
    return f.text;
}

// Two states of one name in two folders, as RetroArch keeps one a core: each keeps
// ten backups of its own, with a note that names it.
std::string SameNamesInTwoFoldersKeepTheirOwnBackups(const TempFolder& folder) {
    Findings f;
    std::string backups = folder.File("backups");
    const std::string paths[] = {folder.File("core one/Game.state"),
                                 folder.File("core two/Game.state")};
    std::vector<Bytes> opened[2];
    for (size_t file = 0; file < 2; ++file) {
        fs::create_directory(fs::path(paths[file]).parent_path());
        Bytes ram = testing::PatternedBytes(testing::kRamSize);
        // One byte of RAM tells the two files apart.
        ram[0x100] = static_cast<uint8_t>(file);
        WriteFile(paths[file],
                  testing::Rzip(testing::RastateAround(testing::FreezeFile(ram)), 0x20000));
    }
    // Eleven sessions per file give eleven backups, of which the newest ten stay; kept[i]
    // therefore equals the bytes opened in session i + 2.
    for (int session = 1; session <= 11; ++session) {
        for (size_t file = 0; file < 2; ++file) {
            opened[file].push_back(ReadFile(paths[file]));
            Session s;
            s.gui.backupFolder = backups;
            s.Open(paths[file]);
            s.Type("txtHours", std::to_string(session + 10));
            s.Save();
            f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        }
    }
    const auto byFile = BackupsByFile(backups);
    f.ExpectEqual(byFile.size(), size_t{2}, "a folder for each file");
    std::set<std::string> noted;
    for (const auto& [own, kept] : byFile) {
        const std::string note = NoteIn(backups + "/" + own);
        noted.insert(note);
        // The folder's name starts with the file's name and fits within 255 bytes.
        f.Expect(own.starts_with("Game.state-") && own.size() <= 255,
                 "the folder named after the file: " + own);
        // The note tells which file a folder belongs to, since both names start alike.
        const size_t file = note == FullPath(paths[1]) + "\n" ? 1 : 0;
        f.ExpectEqual(kept.size(), kKeptBackups, "ten each: " + own);
        for (size_t i = 0; i < kept.size() && i + 1 < opened[file].size(); ++i) {
            f.Expect(ReadFile(backups + "/" + own + "/" + kept[i]) == opened[file][i + 1],
                     "the newest ten of " + note + " in order: " + kept[i]);
        }
    }
    f.ExpectEqual(noted,
                  (std::set<std::string>{FullPath(paths[0]) + "\n", FullPath(paths[1]) + "\n"}),
                  "each note names its file");
    return f.text;
}

std::string BackupThatCannotBeWrittenAsksFirst(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string notAFolder = folder.File("backups");
    WriteFile(path, SaveState());
    // A plain file where the backups folder should be, so making the folder fails with "Not a
    // directory".
    WriteFile(notAFolder, {});
    Session s;
    s.gui.backupFolder = notAFolder;
    s.Open(path);
    s.Type("txtHours", "42");
    s.Save();
    f.ExpectEqual(s.LastText(),
                  std::string("game.zst could not be backed up before it is saved over.\r"
                              "Not a directory\rSave your changes without a backup?"),
                  "the question with the reason: " + s.LastText());
    // No is the default, so without an answer the save stops.
    f.Expect(s.Last().defaultButton == DefaultButton::No, "No by default");
    f.ExpectEqual(ReadFile(path), SaveState(), "No writes nothing");
    // Yes to the backup question; the file is saved without a backup.
    s.gui.Answer(MessageResult::Yes);
    s.Save();
    f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "Yes saves");
    f.ExpectEqual(ReadFile(path), WithHours42(SaveState()), "the edit");
    return f.text;
}

// --- The game running in RetroArch --------------------------------------------------

// The editor on the game that a fake RetroArch runs, opened as the user opens it;
// the fake's hooks change the game at the moment a row names.
struct LiveSession {
    // Copies the work RAM out of the full state into the fake game's RAM, points the GUI at the
    // fake's port, and opens the running game from the menu.
    LiveSession() {
        Bytes state = SaveState();
        std::copy_n(state.begin() + kWorkRamOffset, fake.ram.size(), fake.ram.begin());
        gui.retroArchPort = fake.Port();
        model.Click(model.Get("mnuOpenRetroArch"));
    }
    void Type(std::string_view box, std::string text) { model.SetText(model.Get(box), text); }
    // Yes to the confirmation, queued before the click.
    void Save() {
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
    }
    // No to the question Exit asks before closing.
    void Exit() {
        gui.Answer(MessageResult::No);
        model.Click(model.Get("mnuExit"));
    }
    // Every answer of the fake passes through `hook` from now on.
    void Hook(testing::FakeRetroArch::Answerer hook) {
        // The fake answers from its own thread; the lock keeps the hook's replacement from racing
        // an answer in flight.
        auto lock = fake.Lock();
        fake.answer = std::move(hook);
    }
    // A copy taken under the lock.
    Bytes Ram() {
        auto lock = fake.Lock();
        return fake.ram;
    }
    // Every memory write sent to the fake, in order, put-backs included.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const std::string& request : fake.Requests()) {
            if (request.starts_with("WRITE_CORE_MEMORY")) {
                writes.push_back(request);
            }
        }
        return writes;
    }
    // Each PAUSE_TOGGLE request flips the fake's pause.
    size_t Toggles() {
        std::vector<std::string> requests = fake.Requests();
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), "PAUSE_TOGGLE"));
    }
    size_t ChangedQuestions() const {
        return static_cast<size_t>(
            std::count_if(gui.messages.begin(), gui.messages.end(), [](const auto& m) {
                return m.text.find(" has been changed by another program") != std::string::npos;
            }));
    }
    std::string LastText() const { return gui.messages.empty() ? "" : gui.messages.back().text; }

    testing::FakeRetroArch fake;
    ScriptedGui gui;
    testing::MemoryFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

// Work-RAM addresses of fields; the user's edit is Missiles 77 (4D) and MaxMissiles
// 300 (2C 01), whose high byte the game holds already.
constexpr uint32_t kEnergyAt = 0x9C2;
// Work-RAM offsets of Missiles, MaxMissiles and a milliseconds counter.
constexpr uint32_t kMissilesAt = 0x9C6;
constexpr uint32_t kMaxMissilesAt = 0x9C8;
constexpr uint32_t kMillisecondsAt = 0x9DA;
// The exact requests of the user's edit, in the order the save sends them; hooks recognise the
// first and second write by this text.
const std::vector<std::string> kUsersWrites = {"WRITE_CORE_MEMORY 7e09c6 4D",
                                               "WRITE_CORE_MEMORY 7e09c8 2C 01"};
// The message when the game's checksum no longer matches the one opened.
constexpr const char* kOtherGameOfTheSameName =
    "RetroArch no longer runs the testrom that was opened (crc32 37db85b5): it runs another game "
    "of the same name now (crc32 0badf00d).";
// The reason for an answer that could not be read.
constexpr const char* kGarbled =
    "RetroArch's answer could not be understood: another program may be using its port.";
// Appended when every written byte was put back and read back.
constexpr const char* kAllPutBackText =
    "\rNothing of the save stayed in the game: the editor put back the bytes it had written "
    "there and read them back.";
// Appended when neither write could be put back.
constexpr const char* kBothStayed =
    "\rPart of the save may have stayed in the game: the editor could not put back the bytes it "
    "had written at 7e09c6 and 7e09c8 to 7e09c9.";

// A message's text that differs is shown whole.
void ExpectText(Findings& f, const std::string& actual, const std::string& expected,
                const std::string& what) {
    // The actual text goes into the finding, so a mismatch shows the whole message.
    f.Expect(actual == expected, what + ": \"" + actual + "\"");
}

Bytes WithUsersEdit(Bytes ram) {
    // Missiles 77 is 0x4D; MaxMissiles 300 is 0x012C, written low first.
    ram[kMissilesAt] = 0x4D;
    ram[kMaxMissilesAt] = 0x2C;
    ram[kMaxMissilesAt + 1] = 0x01;
    return ram;
}

// When the emulator switches games: during the changed-game question, after the save's reads,
// after the first write, or after the second write, before its read-back.
enum class Switch { WhileAsking, AfterTheReads, AfterTheFirstWrite, BeforeTheReadBack };

// RetroArch loads another game of the same name at one moment of a save: no write
// goes out after it, what went out before is put back where it can be, and the
// message names the other game by its checksum.
std::string AnotherGameOfTheSameName(const TempFolder&, Switch when) {
    // Each row switches the game's checksum at one moment and checks that no write follows the
    // switch.
    Findings f;
    LiveSession s;
    s.Type("txtMissiles", "77");
    s.Type("txtMaxMissiles", "300");
    Bytes before = s.Ram();
    testing::FakeRetroArch& fake = s.fake;
    std::string expected = std::string(kSaveFailed) + kOtherGameOfTheSameName;
    std::vector<std::string> writes;
    switch (when) {
        case Switch::WhileAsking:
            // The player played on, so the save asks; RetroArch switches meanwhile.
            {
                // The player played on: a flipped Energy bit makes the save ask whether to
                // overwrite.
                auto lock = fake.Lock();
                fake.ram[kEnergyAt] ^= 0x01;
            }
            before = s.Ram();
            // The checksum changes while that question is up; the save must check it again before
            // writing.
            s.gui.whileMessageShows = [&](const ScriptedGui::Message& message) {
                if (message.text.find(" has been changed by another program") !=
                    std::string::npos) {
                    auto lock = fake.Lock();
                    fake.crc32 = "0badf00d";
                }
            };
            s.gui.Answer(MessageResult::Yes);
            break;
        case Switch::AfterTheReads:
            // The checksum changes on the first read of memory, so nothing may be written.
            s.Hook([&](const std::string& request, const std::string& answer) {
                if (request.starts_with("READ_CORE_MEMORY")) {
                    fake.crc32 = "0badf00d";
                }
                return std::vector<std::string>{answer};
            });
            break;
        case Switch::AfterTheFirstWrite:
        case Switch::BeforeTheReadBack:
            // The switch follows the first or the second of the user's writes; an empty answer is
            // passed on as none.
            s.Hook([&, when](const std::string& request, const std::string& answer) {
                if (request == kUsersWrites[when == Switch::AfterTheFirstWrite ? 0 : 1]) {
                    fake.crc32 = "0badf00d";
                }
                return answer.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{answer};
            });
            // After the first write, only 7e09c6 was written, and after the switch it cannot be
            // put back.
            if (when == Switch::AfterTheFirstWrite) {
                expected +=
                    "\rPart of the save may have stayed in the game: the editor could not put "
                    "back the bytes it had written at 7e09c6.";
                writes = {kUsersWrites[0]};
            } else {
                expected += kBothStayed;
                writes = kUsersWrites;
            }
            break;
    }
    s.Save();
    ExpectText(f, s.LastText(), expected, "the save stops and says why");
    // The writes list ends at the switch: no put-back and no further write goes to the other game.
    f.ExpectEqual(s.Writes(), writes, "no write after the switch, none to put back");
    // With nothing written, the game's RAM must equal the snapshot.
    if (writes.empty()) {
        f.ExpectEqual(s.Ram(), before, "the game untouched");
    }
    for (const auto& message : s.gui.messages) {
        f.Expect(message.title != "Save Complete", "never a success");
    }
    return f.text;
}

enum class Broken { GarbageOnce, GarbageFromThen, SilenceFromThen, ReadBackDiffers, UndoInPart };

// A live save fails after its first write: the editor puts back what it wrote where
// it can, says what it could not, and the next save, with RetroArch well again,
// asks nothing (the game's bytes are the editor's own) and completes the edit.
std::string FailedLiveSaveIsPutBack(const TempFolder&, Broken broken) {
    Findings f;
    LiveSession s;
    s.Type("txtMissiles", "77");
    s.Type("txtMaxMissiles", "300");
    const Bytes before = s.Ram();
    testing::FakeRetroArch& fake = s.fake;
    // The message for a fake that stops answering: it names the port and the setting to turn on.
    const std::string silence = "RetroArch did not answer on port " + std::to_string(fake.Port()) +
                                ".\rTurn on Settings \u203A Network \u203A Network Commands in "
                                "RetroArch and load the game.";
    // The put-back of Missiles: its original byte in two hex digits, for example 0x2A gives
    // "WRITE_CORE_MEMORY 7e09c6 2A".
    const std::string firstPutBack = "WRITE_CORE_MEMORY 7e09c6 " +
                                     std::string(1, "0123456789ABCDEF"[before[kMissilesAt] >> 4]) +
                                     std::string(1, "0123456789ABCDEF"[before[kMissilesAt] & 0x0F]);
    bool broke = false;
    s.Hook([&](const std::string& request, const std::string& answer) {
        std::vector<std::string> normal;
        if (!answer.empty()) {
            normal.push_back(answer);
        }
        const bool second = request == kUsersWrites[1];
        switch (broken) {
            // The second write's answer comes back garbled once, and every later answer is normal.
            case Broken::GarbageOnce:
                if (second && !broke) {
                    broke = true;
                    return std::vector<std::string>{"\x01garbage\n"};
                }
                return normal;
            case Broken::GarbageFromThen:
            // From the second write on, every answer is garbage or nothing, so no put-back can be
            // confirmed.
            case Broken::SilenceFromThen:
                broke = broke || second;
                if (!broke) {
                    return normal;
                }
                return broken == Broken::SilenceFromThen ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"garbage\n"};
            // The second write is answered normally, but MaxMissiles is restored behind the
            // editor's back, so the read-back differs.
            case Broken::ReadBackDiffers:
                if (second) {
                    std::copy_n(before.begin() + kMaxMissilesAt, 2,
                                fake.ram.begin() + kMaxMissilesAt);
                }
                return normal;
            case Broken::UndoInPart:
                // The second write's answer is garbled once. The put-back of Missiles is then not
                // done and answered with garbage, while the put-back of MaxMissiles succeeds.
                if (second && !broke) {
                    broke = true;
                    return std::vector<std::string>{"\x01garbage\n"};
                }
                if (request == firstPutBack) {
                    // Not done, and answered with garbage.
                    fake.ram[kMissilesAt] = 0x4D;
                    return std::vector<std::string>{"garbage\n"};
                }
                return normal;
        }
        return normal;
    });
    s.Save();
    std::string expected = kSaveFailed;
    // What the game must hold afterwards, starting from the RAM before the save.
    Bytes held = before;
    switch (broken) {
        case Broken::GarbageOnce:
            expected += std::string(kGarbled) + kAllPutBackText;
            break;
        case Broken::GarbageFromThen:
            expected += std::string(kGarbled) + kBothStayed;
            held = WithUsersEdit(before);
            break;
        case Broken::SilenceFromThen:
            expected += silence + kBothStayed;
            held = WithUsersEdit(before);
            break;
        case Broken::ReadBackDiffers:
            expected += std::string(
                            "The game's memory at address 7e09c8 does not hold what the editor "
                            "wrote there.") +
                        kAllPutBackText;
            break;
        case Broken::UndoInPart:
            expected += std::string(kGarbled) +
                        "\rPart of the save may have stayed in the game: the editor could not "
                        "put back the bytes it had written at 7e09c6.\rIt put back those at "
                        "7e09c8 to 7e09c9.";
            // Only Missiles keeps the user's 77; MaxMissiles is back.
            held[kMissilesAt] = 0x4D;
            break;
    }
    ExpectText(f, s.LastText(), expected, "what failed, and what was put back");
    f.ExpectEqual(s.Ram(), held, "the game as the message says");
    {
        std::vector<std::string> writes = s.Writes();
        // Whatever comes later, the first two writes are the user's, in order.
        f.Expect(writes.size() >= 2 && writes[0] == kUsersWrites[0] && writes[1] == kUsersWrites[1],
                 "the save's own writes first");
    }

    // With the emulator well again, the save must find the game's bytes to be the editor's own,
    // ask nothing and complete the edit.
    s.Hook(nullptr);
    s.Save();
    f.ExpectEqual(s.ChangedQuestions(), size_t{0}, "the editor's own bytes are no other's change");
    ExpectText(f, s.LastText(), std::string("The file has been saved successfully."),
               "the next save completes");
    f.ExpectEqual(s.Ram(), WithUsersEdit(before), "the user's edit, whole");
    return f.text;
}

enum class AfterStayed { AnotherProgramChanges, UserTypesItBack };

// After a save whose bytes stayed in the game: a change of another program's is
// still asked about, once; an edit the user takes back is written back.
std::string WhatStayedStaysHonest(const TempFolder&, AfterStayed after) {
    Findings f;
    LiveSession s;
    // The window's Missiles text before the edit, typed back in one case.
    const std::string missilesBefore = s.model.Get("txtMissiles").text;
    s.Type("txtMissiles", "77");
    s.Type("txtMaxMissiles", "300");
    const Bytes before = s.Ram();
    bool broke = false;
    // From the second write on, every answer is garbage, so both writes stay in the game.
    s.Hook([&](const std::string& request, const std::string& answer) {
        broke = broke || request == kUsersWrites[1];
        return broke ? std::vector<std::string>{"garbage\n"} : std::vector<std::string>{answer};
    });
    s.Save();
    ExpectText(f, s.LastText(), std::string(kSaveFailed) + kGarbled + kBothStayed, "the failure");
    s.Hook(nullptr);
    Bytes expected = WithUsersEdit(before);
    if (after == AfterStayed::AnotherProgramChanges) {
        {
            // Another program flips Energy after the failed save; the next save must still ask
            // about it.
            auto lock = s.fake.Lock();
            s.fake.ram[kEnergyAt] ^= 0x01;
        }
        expected[kEnergyAt] ^= 0x01;
        s.gui.Answer(MessageResult::Yes);
        s.Save();
        f.ExpectEqual(s.ChangedQuestions(), size_t{1}, "the other program's change is asked about");
    } else {
        // The user takes Missiles back: the save writes the old byte, and MaxMissiles 300 stays.
        s.Type("txtMissiles", missilesBefore);
        expected[kMissilesAt] = before[kMissilesAt];
        s.Save();
        // Bytes the editor itself left in the game are no other program's change.
        f.ExpectEqual(s.ChangedQuestions(), size_t{0}, "nothing to ask");
    }
    ExpectText(f, s.LastText(), std::string("The file has been saved successfully."), "saved");
    f.ExpectEqual(s.Ram(), expected, "what the window shows, and the other program's change");
    return f.text;
}

enum class Unpaused { SeenRunningAtASave, RanUnseen, OnlyTheEditorsWrites, SaveFailedPutBack };

// The editor paused the game at the open. Whether it lets it run at Exit: not once
// the player let it run, though the player paused it again (seen running at a save,
// or, unseen, told by the bytes that changed while it seemed paused); yes when only
// the editor's own writes changed it.
std::string PauseOfTheEditorsOwn(const TempFolder&, Unpaused how) {
    Findings f;
    LiveSession s;
    testing::FakeRetroArch& fake = s.fake;
    // Whether Exit must release the pause the editor took at the open.
    bool resumes = false;
    switch (how) {
        case Unpaused::SeenRunningAtASave: {
            // The player lets the game run during a save, then pauses it again.
            auto lock = fake.Lock();
            fake.state = testing::FakeRetroArch::State::Playing;
        }
            s.Save();
            {
                auto lock = fake.Lock();
                fake.state = testing::FakeRetroArch::State::Paused;
            }
            break;
        case Unpaused::RanUnseen: {
            // A milliseconds byte that moves while the game seemed paused shows it ran.
            auto lock = fake.Lock();
            ++fake.ram[kMillisecondsAt];
            break;
        }
        case Unpaused::OnlyTheEditorsWrites:
            // Only the editor's own writes changed the game, so its pause is still its own.
            s.Type("txtMissiles", "77");
            s.Save();
            resumes = true;
            break;
        case Unpaused::SaveFailedPutBack: {
            s.Type("txtMissiles", "77");
            s.Type("txtMaxMissiles", "300");
            bool broke = false;
            // The second write's answer is garbled once; everything is put back.
            s.Hook([&](const std::string& request, const std::string& answer) {
                if (request == kUsersWrites[1] && !broke) {
                    broke = true;
                    return std::vector<std::string>{"garbage\n"};
                }
                return answer.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{answer};
            });
            s.Save();
            f.Expect(s.LastText().ends_with(kAllPutBackText), "put back");
            resumes = true;
            break;
        }
    }
    s.Exit();
    f.Expect(s.gui.ended, "the window closes");
    // One toggle is the pause at the open; a second is the release at Exit.
    f.ExpectEqual(s.Toggles(), size_t{resumes ? 2u : 1u}, "pause toggles");
    f.Expect(fake.CurrentState() == (resumes ? testing::FakeRetroArch::State::Playing
                                             : testing::FakeRetroArch::State::Paused),
             resumes ? "the editor's own pause let go" : "the player's pause kept");
    return f.text;
}

// Backups of the file by the editor, from long ago, and files of the user's that
// only look like backups; `prefix` is the start of the backups' names.
std::vector<std::string> OldBackups(const std::string& prefix) {
    // For example i = 3 gives prefix + "2000-01-01_00-00-00-003.bak"; i runs 0 to 9, so old[0] is
    // the oldest.
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back(prefix + "2000-01-01_00-00-00-00" + std::to_string(i) + ".bak");
    }
    return names;
}
// Names that look like backups but break the pattern once each: letters in place of the time, a
// stray letter, a space, a dot, four millisecond digits, an extension after ".bak", a different
// extension, and no dot after the file's name.
const std::vector<std::string> kUsersFiles = {
    "game.zst.0-my-own-note-xxxxxxxxx.bak",  "game.zst.1999-12-31_23-59-59-99x.bak",
    "game.zst.1999-12-31 23-59-59-999.bak",  "game.zst.1999-12-31_23-59-59.999.bak",
    "game.zst.1999-12-31_23-59-59-9999.bak", "game.zst.1999-12-31_23-59-59-999.bak.txt",
    "game.zst.1999-12-31_23-59-59-999.bax",  "game.zst1999-12-31_23-59-59-999x.bak",
};

// The rotation removes the oldest of the editor's own backups of the file, and
// nothing of the user's that merely looks like one; backups named as before each
// file had a folder of its own are never removed.
std::string RotationRemovesOnlyTheEditorsBackups(const TempFolder& folder) {
    Findings f;
    std::string path = folder.File("game.zst");
    std::string backups = folder.File("backups");
    // Old-style backups and the user's look-alike files, loose in the backups folder.
    fs::create_directory(backups);
    const std::vector<std::string> earlier = OldBackups("game.zst.");
    for (const std::string& name : earlier) {
        WriteFile(backups + "/" + name, testing::Text("an earlier backup\n"));
    }
    for (const std::string& name : kUsersFiles) {
        WriteFile(backups + "/" + name, Notes());
    }
    WriteFile(path, SaveState());
    std::string own;
    // The first session makes the file's folder; its one backup is then swapped for ten old ones
    // and the look-alike files, and the second save must rotate.
    for (int session = 1; session <= 2; ++session) {
        Session s;
        s.gui.backupFolder = backups;
        s.Open(path);
        s.Type("txtHours", std::to_string(session + 10));
        s.Save();
        f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        const auto byFile = BackupsByFile(backups);
        // Only when exactly one folder with one backup exists.
        if (session == 1 && byFile.size() == 1 && byFile.begin()->second.size() == 1) {
            // In the file's own folder, ten old backups in place of the first.
            own = backups + "/" + byFile.begin()->first;
            fs::remove(own + "/" + byFile.begin()->second.front());
            for (const std::string& name : OldBackups("game.zst.")) {
                WriteFile(own + "/" + name, testing::Text("an old backup\n"));
            }
            for (const std::string& name : kUsersFiles) {
                WriteFile(own + "/" + name, Notes());
            }
        }
    }
    f.Expect(!own.empty(), "the file has a folder of its own");
    for (const std::string& name : earlier) {
        f.ExpectEqual(ReadFile(backups + "/" + name), testing::Text("an earlier backup\n"),
                      "a backup named as before stays: " + name);
    }
    for (const std::string& at : {backups, own}) {
        for (const std::string& name : kUsersFiles) {
            f.ExpectEqual(ReadFile(at + "/" + name), Notes(),
                          "the user's " + name + " stays as it was in " + at);
        }
    }
    const std::vector<std::string> old = OldBackups("game.zst.");
    const std::vector<std::string> kept = Entries(own);
    // The oldest, ending in "000.bak", is removed to make room for the new one.
    f.Expect(std::find(kept.begin(), kept.end(), old[0]) == kept.end(), "the oldest backup goes");
    for (size_t i = 1; i < old.size(); ++i) {
        f.Expect(std::find(kept.begin(), kept.end(), old[i]) != kept.end(),
                 "the nine newer ones stay: " + old[i]);
    }
    // Counts entries that are neither old, nor the user's, nor the note: the second session's new
    // backup.
    const size_t newer = static_cast<size_t>(std::count_if(kept.begin(), kept.end(), [&](auto& n) {
        return std::find(old.begin(), old.end(), n) == old.end() &&
               std::find(kUsersFiles.begin(), kUsersFiles.end(), n) == kUsersFiles.end() &&
               n != "Original file.txt";
    }));
    f.ExpectEqual(newer, size_t{1}, "and the new one");
    // The backups folder holds the old-style backups, the look-alike files and the file's own
    // folder.
    f.ExpectEqual(Entries(backups).size(), earlier.size() + kUsersFiles.size() + 1,
                  "nothing else in the backups folder");
    // Ten backups (nine old plus the new one), the look-alike files, and the note.
    f.ExpectEqual(kept.size(), kKeptBackups + kUsersFiles.size() + 1,
                  "the file's backups, the user's files and the note");
    return f.text;
}

// Two names of 250 bytes that differ only in their last bytes: each keeps ten
// backups of its own, in a folder named after the start of its name.
std::string LongNamesKeepBackupsApart(const TempFolder& folder) {
    Findings f;
    std::string backups = folder.File("backups");
    // 242 letters plus "-one.zst" or "-two.zst" make names of 250 bytes.
    const std::string stem(242, 'n');
    const std::string names[] = {stem + "-one.zst", stem + "-two.zst"};
    Bytes opened[2];
    for (int session = 1; session <= 11; ++session) {
        for (size_t file = 0; file < 2; ++file) {
            std::string path = folder.File(names[file]);
            Bytes state = SaveState();
            // Missiles 0 or 1 marks which file a backup came from.
            state[kMissilesByte] = static_cast<uint8_t>(file);
            state[kMissilesByte + 1] = 0;
            // Written once; later sessions open what the previous save left.
            if (session == 1) {
                WriteFile(path, state);
            }
            opened[file] = ReadFile(path);
            Session s;
            s.gui.backupFolder = backups;
            s.Open(path);
            s.Type("txtHours", std::to_string(session));
            s.Save();
            f.ExpectEqual(s.LastTitle(), std::string("Save Complete"), "saved: " + s.LastText());
        }
    }
    const auto byFile = BackupsByFile(backups);
    f.ExpectEqual(byFile.size(), size_t{2}, "the two files' backups are told apart");
    std::set<uint8_t> owners;
    for (const auto& [own, kept] : byFile) {
        // The folder's name fits within 255 bytes and starts with the first 200 bytes of the
        // shared name.
        f.Expect(own.size() <= 255 && own.starts_with(stem.substr(0, 200)),
                 "the folder named after the file, within the longest name: " + own);
        f.ExpectEqual(kept.size(), kKeptBackups, "ten each: " + own);
        std::vector<Bytes> contents;
        for (const std::string& name : kept) {
            f.Expect(name.size() <= 255 && name.starts_with(stem.substr(0, 200)),
                     "named after the file, within the longest name: " + name);
            contents.push_back(ReadFile(backups + "/" + own + "/" + name));
        }
        // Every backup in a folder carries the same Missiles byte, so no folder mixes the two
        // files.
        for (const Bytes& content : contents) {
            f.Expect(content.size() == opened[0].size() &&
                         content[kMissilesByte] == contents.front()[kMissilesByte],
                     "one file's backups in one folder");
        }
        if (!contents.empty()) {
            owners.insert(contents.front().at(kMissilesByte));
        }
    }
    // One folder holds file 0's backups and the other file 1's.
    f.ExpectEqual(owners, (std::set<uint8_t>{0, 1}), "one folder for each file");
    return f.text;
}

// A desktop without a file manager: the window says where the backups are.
std::string BackupsFolderThatCannotBeShownIsNamed(const TempFolder& folder) {
    Findings f;
    std::string backups = folder.File("backups");
    Session s;
    s.gui.backupFolder = backups;
    // The desktop reports that it cannot show folders.
    s.gui.folderShown = false;
    s.model.Click(s.model.Get("mnuOpenBackups"));
    f.Expect(
        std::find(s.gui.calls.begin(), s.gui.calls.end(), "folder:" + backups) != s.gui.calls.end(),
        "the desktop is asked to show it");
    f.ExpectEqual(s.gui.messages.size(), size_t{1}, "then a message");
    f.ExpectEqual(s.LastText(),
                  "The backups folder could not be shown.\r"
                  "Open this folder in a file manager to see the backups:\r" +
                      backups,
                  "that names the folder: " + s.LastText());
    f.ExpectEqual(s.LastTitle(), std::string("Open Backups Folder"), "its title");
    f.Expect(!s.gui.messages.empty() && s.Last().icon == MessageIcon::Information &&
                 s.Last().buttons == MessageButtons::Ok,
             "an OK box");
    Session none;
    // An empty path: no folder for backups exists at all.
    none.gui.backupFolder = "";
    none.model.Click(none.model.Get("mnuOpenBackups"));
    f.ExpectEqual(none.LastText(),
                  std::string("The backups folder could not be shown.\r"
                              "There is no folder for backups."),
                  "a desktop with no data folder says so: " + none.LastText());
    return f.text;
}

// One row of the table: the test's name and the check that returns its findings.
struct HostileCase {
    const char* name;
    std::function<std::string(const TempFolder&)> check;
};

// Each name becomes the test's name, so names must be unique and made of letters, digits and
// underscores.
const HostileCase kCases[] = {
    {"FifoAtOpen", FifoAtOpen},
    {"FifoAtSave", FifoAtSave},
    {"SocketAtOpen", SocketAtOpen},
    {"CharacterDeviceAtOpenAndSave", CharacterDeviceAtOpenAndSave},
    {"OversizedSparseFile", OversizedSparseFile},
    {"AllocationFailure", AllocationFailure},
    {"AclAndUserAttributeKept", AclAndUserAttributeKept},
    {"FolderDefaultAclIsNotGivenToTheFile", FolderDefaultAclIsNotGivenToTheFile},
    {"AttributeThatCannotBeCopiedSavesInPlace", AttributeThatCannotBeCopiedSavesInPlace},
    {"ChangedBytesAsk", [](const TempFolder& t) { return ChangedOnDiskAsks(t, Change::Bytes); }},
    {"ChangedSizeAsks", [](const TempFolder& t) { return ChangedOnDiskAsks(t, Change::Size); }},
    {"ReplacedFileAsks",
     [](const TempFolder& t) { return ChangedOnDiskAsks(t, Change::ReplacedFile); }},
    {"SwappedSymbolicLinkAsks",
     [](const TempFolder& t) { return ChangedOnDiskAsks(t, Change::SwappedLink); }},
    {"ChangedFileAsksOnClosing",
     [](const TempFolder& t) { return ChangedOnDiskAsks(t, Change::AtClosing); }},
    {"LongNames", LongNames},
    {"EbusyAtRename", [](const TempFolder& t) { return RenameImpossible(t, EBUSY); }},
    {"ExdevAtRename", [](const TempFolder& t) { return RenameImpossible(t, EXDEV); }},
    {"KillBetweenWritingAndRenaming", KillBetweenWritingAndRenaming},
    {"StaleTemporaryFilesGoAtTheNextSave", StaleTemporaryFilesGoAtTheNextSave},
    {"FileSizeLimit", FileSizeLimit},
    {"LinkSwappedInWhileAsking",
     [](const TempFolder& t) { return LinkSwappedIn(t, When::WhileAsking); }},
    {"LinkSwappedInAtTheWrite",
     [](const TempFolder& t) { return LinkSwappedIn(t, When::AtTheWrite); }},
    {"NewerStateWrittenWhileAsking",
     [](const TempFolder& t) { return NewerStateWrittenMeanwhile(t, Newer::WhileAsking); }},
    {"NewerStateWrittenAtTheSwap",
     [](const TempFolder& t) { return NewerStateWrittenMeanwhile(t, Newer::AtTheSwap); }},
    {"NewerStateWrittenAtAWriteInPlace",
     [](const TempFolder& t) { return NewerStateWrittenMeanwhile(t, Newer::InPlaceAtTheWrite); }},
    {"NewerStateOfAnotherKindAtTheSwap",
     [](const TempFolder& t) { return NewerStateWrittenMeanwhile(t, Newer::InAnotherKind); }},
    {"YesWritesOnlyTheUsersChanges", YesWritesOnlyTheUsersChanges},
    {"YesWritesChargeOnWhole",
     [](const TempFolder& t) {
         // Opens as 0x00 unticked; the other program leaves 0x6D; Yes must write 0x10.
         return YesWritesAWholeCodeWhole(t, {"chkChargeOn", 0x15BA, 0x00, false, 0x6D, 0x10});
     }},
    {"YesWritesChargeHaveWhole",
     [](const TempFolder& t) {
         return YesWritesAWholeCodeWhole(t, {"chkChargeHave", 0x15BC, 0x10, true, 0x13, 0x00});
     }},
    {"YesWritesChozoStatue1Whole",
     [](const TempFolder& t) {
         return YesWritesAWholeCodeWhole(t, {"chkKillChozoStatue1", 0xE43B, 0, false, 0xFE, 1});
     }},
    {"YesWritesPhantoonWhole",
     [](const TempFolder& t) {
         return YesWritesAWholeCodeWhole(t, {"chkKillPhantoon", 0xE43E, 1, true, 0x03, 0});
     }},
    {"YesWritesMotherBrainWholeOntoAShortFile",
     [](const TempFolder& t) {
         // No newer byte: the other program's file ends before 0xE440, so Yes must extend the file
         // to write 2 there.
         return YesWritesAWholeCodeWhole(t,
                                         {"chkKillMotherBrain", 0xE440, 3, false, std::nullopt, 2});
     }},
    {"UnpackingAndPackingRunInTheBackground", UnpackingAndPackingRunInTheBackground},
    {"DamagedOrEmptyContainers", DamagedOrEmptyContainers},
    {"StatesToldTooTrustingly", StatesToldTooTrustingly},
    {"NamesReachNoTerminalAsControls", NamesReachNoTerminalAsControls},
    {"LookAlikeStatesAreNamedByTheirPlaces", LookAlikeStatesAreNamedByTheirPlaces},
    {"TerminalTakesWhatItShould", TerminalTakesWhatItShould},
    {"Bst1StatesNamedForWhatTheyAre", Bst1StatesNamedForWhatTheyAre},
    {"ArchiveWithASecondEndRecord", ArchiveWithASecondEndRecord},
    {"ArchiveStatesOfAnyNameOpen", ArchiveStatesOfAnyNameOpen},
    {"ArchiveTimesKeptByteForByte", ArchiveTimesKeptByteForByte},
    {"GzipMembersReadAsOneStream", GzipMembersReadAsOneStream},
    {"MillionsOfStreamsOpenAtTheirBytesCost", MillionsOfStreamsOpenAtTheirBytesCost},
    {"CancelStopsReadingAndUnpacking", CancelStopsReadingAndUnpacking},
    {"MemoryGivenBackAfterALargeState", MemoryGivenBackAfterALargeState},
    {"FirstOverwriteKeepsABackup", FirstOverwriteKeepsABackup},
    {"BackupThatCannotBeWrittenAsksFirst", BackupThatCannotBeWrittenAsksFirst},
    {"SavesThatChangeNothingKeepTheOriginalsBackup", SavesThatChangeNothingKeepTheOriginalsBackup},
    {"FailingSaveLeavesNoBackup", FailingSaveLeavesNoBackup},
    {"SameNamesInTwoFoldersKeepTheirOwnBackups", SameNamesInTwoFoldersKeepTheirOwnBackups},
    {"LiveAnotherGameOfTheSameNameWhileAsking",
     [](const TempFolder& t) { return AnotherGameOfTheSameName(t, Switch::WhileAsking); }},
    {"LiveAnotherGameOfTheSameNameAfterTheReads",
     [](const TempFolder& t) { return AnotherGameOfTheSameName(t, Switch::AfterTheReads); }},
    {"LiveAnotherGameOfTheSameNameAfterTheFirstWrite",
     [](const TempFolder& t) { return AnotherGameOfTheSameName(t, Switch::AfterTheFirstWrite); }},
    {"LiveAnotherGameOfTheSameNameBeforeTheReadBack",
     [](const TempFolder& t) { return AnotherGameOfTheSameName(t, Switch::BeforeTheReadBack); }},
    {"LiveSaveGarbledOnceIsPutBack",
     [](const TempFolder& t) { return FailedLiveSaveIsPutBack(t, Broken::GarbageOnce); }},
    {"LiveSaveGarbledFromThenSaysWhatStayed",
     [](const TempFolder& t) { return FailedLiveSaveIsPutBack(t, Broken::GarbageFromThen); }},
    {"LiveSaveSilentFromThenSaysWhatStayed",
     [](const TempFolder& t) { return FailedLiveSaveIsPutBack(t, Broken::SilenceFromThen); }},
    {"LiveSaveWhoseReadBackDiffersIsPutBack",
     [](const TempFolder& t) { return FailedLiveSaveIsPutBack(t, Broken::ReadBackDiffers); }},
    {"LiveSavePutBackInPart",
     [](const TempFolder& t) { return FailedLiveSaveIsPutBack(t, Broken::UndoInPart); }},
    {"LiveStayedBytesThenAnotherProgramsChange",
     [](const TempFolder& t) {
         return WhatStayedStaysHonest(t, AfterStayed::AnotherProgramChanges);
     }},
    {"LiveStayedBytesThenTheUserTypesItBack",
     [](const TempFolder& t) { return WhatStayedStaysHonest(t, AfterStayed::UserTypesItBack); }},
    {"LivePauseKeptWhenSeenRunningAtASave",
     [](const TempFolder& t) { return PauseOfTheEditorsOwn(t, Unpaused::SeenRunningAtASave); }},
    {"LivePauseKeptWhenTheGameRanUnseen",
     [](const TempFolder& t) { return PauseOfTheEditorsOwn(t, Unpaused::RanUnseen); }},
    {"LivePauseLetGoAfterTheEditorsOwnWrites",
     [](const TempFolder& t) { return PauseOfTheEditorsOwn(t, Unpaused::OnlyTheEditorsWrites); }},
    {"LivePauseLetGoAfterASavePutBack",
     [](const TempFolder& t) { return PauseOfTheEditorsOwn(t, Unpaused::SaveFailedPutBack); }},
    {"RotationRemovesOnlyTheEditorsBackups", RotationRemovesOnlyTheEditorsBackups},
    {"LongNamesKeepBackupsApart", LongNamesKeepBackupsApart},
    {"BackupsFolderThatCannotBeShownIsNamed", BackupsFolderThatCannotBeShownIsNamed},
};

// gtest prints a parameter through PrintTo, so failures show the row's name.
void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.name;
}

class HostileCaseTest : public ::testing::TestWithParam<HostileCase> {};

// RunInChild runs the check in a child under kRowLimit; `detail` carries the returned findings, or
// the cause of the child's failure.
TEST_P(HostileCaseTest, IsReportedAndChangesNothingItShouldNot) {
    TempFolder folder;
    testing::ChildOutcome outcome =
        testing::RunInChild([&] { return GetParam().check(folder); }, kRowLimit);
    // A check that could not run here returns the kUnavailable prefix and is skipped.
    if (outcome.detail.starts_with(kUnavailable)) {
        GTEST_SKIP() << outcome.detail;
    }
    EXPECT_TRUE(outcome.passed) << outcome.detail;
}

// Names each test after its row, so a failure identifies its case.
INSTANTIATE_TEST_SUITE_P(Table, HostileCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quorvane
