#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/file_system.h"

namespace quorvane::testing {

// Save states in memory. Reads and writes can be made to fail, and every write is
// checked against the contract: `bytes` differ from the file only in [first, end),
// and a change of length runs from `first` to the new end. `beforeWrite`, when set,
// runs at the start of each write, as another program would just before the bytes
// go out. Backups land among the files, at "folder/path.N.bak", N counting all
// backups.
class MemoryFileSystem : public FileSystem {
  public:
    std::map<std::string, Bytes> files;
    bool failRead = false;
    bool failWrite = false;
    int writes = 0;

    using FileSystem::Read;
    using FileSystem::Write;

    // Every file in memory has the same identity: only its bytes tell files apart.
    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override {
        identity = {};
        auto found = files.find(path);
        if (failRead || found == files.end()) {
            return IoStatus::Failure(failRead ? "Input/output error" : "No such file or directory");
        }
        bytes = found->second;
        return IoStatus::Success();
    }

    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                   const CheckedFile& checked, FileIdentity& identity) override {
        if (beforeWrite) {
            beforeWrite();
        }
        identity = {};
        auto found = files.find(path);
        if (failWrite || found == files.end()) {
            return IoStatus::Failure(failWrite ? "No space left on device"
                                               : "No such file or directory");
        }
        const Bytes& old = found->second;
        if (!std::equal(old.begin(), old.end(), checked.bytes.begin(), checked.bytes.end())) {
            return IoStatus::Changed();
        }
        auto at = [](const Bytes& b, size_t i) { return b.begin() + static_cast<long>(i); };
        bool inside = first <= end && end <= bytes.size() && first <= old.size() &&
                      (end == bytes.size() || bytes.size() == old.size()) &&
                      std::equal(bytes.begin(), at(bytes, first), old.begin()) &&
                      std::equal(at(bytes, end), bytes.end(), at(old, std::min(end, old.size())));
        if (!inside) {
            return IoStatus::Failure("write outside its declared range");
        }
        ++writes;
        found->second = bytes;
        return IoStatus::Success();
    }

    IoStatus WriteBackup(const std::string& folder, const std::string& file, const Bytes& bytes,
                         std::string& backup) override {
        if (failBackup) {
            return IoStatus::Failure("Read-only file system");
        }
        backup = folder + "/" + file + "." + std::to_string(++backups) + ".bak";
        files[backup] = bytes;
        return IoStatus::Success();
    }

    // A backup for a save that did not go through goes again; the newest are all kept.
    void EndBackup(const std::string& backup, bool saved) override {
        if (!saved) {
            files.erase(backup);
        }
    }

    std::vector<std::string> NamesIn(const std::string& folder) override {
        std::vector<std::string> names;
        const std::string start = folder + "/";
        for (const auto& [path, bytes] : files) {
            if (path.starts_with(start) && path.find('/', start.size()) == std::string::npos) {
                names.push_back(path.substr(start.size()));
            }
        }
        return names;
    }

    bool failBackup = false;
    int backups = 0;
    std::function<void()> beforeWrite;
};

}  // namespace quorvane::testing
