#include "document/backup_names.h"

#include <cstdint>
#include <ctime>

namespace quorvane {

namespace {

constexpr std::string_view kBackupSuffix = ".bak";
// "0000-00-00_00-00-00-000": where BackupTime puts a digit and where a separator.
constexpr std::string_view kBackupTimePattern = "0000-00-00_00-00-00-000";
// The same time, as ShownBackupTime writes it.
constexpr std::string_view kShownTimePattern = "0000-00-00 00:00:00.000";
constexpr size_t kLongestName = 255;
// A file name up to this length names its backups whole. A longer one keeps its
// first bytes and a tag made from the whole name; its backups' names are longer
// than any untagged one's.
constexpr size_t kTag = 17;
constexpr size_t kLongestKeptName =
    kLongestName - kBackupTimePattern.size() - kBackupSuffix.size() - 1 - kTag;

// 64-bit FNV-1a: the same text gives the same tag on every machine and every run.
std::string Tag(std::string_view text) {
    uint64_t hash = 14695981039346656037u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tag;
    for (int shift = 60; shift >= 0; shift -= 4) {
        tag += kHex[(hash >> shift) & 0xF];
    }
    return tag;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's name with every character that Windows refuses in a name made "_":
// the backups can be copied to any disk.
std::string SafeName(const std::string& path) {
    std::string name = FileNameOf(path);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return name;
}

// At most `size` bytes of `name`, cut at a character's start.
std::string Shortened(const std::string& name, size_t size) {
    if (name.size() <= size) {
        return name;
    }
    while (size > 0 && (static_cast<uint8_t>(name[size]) & 0xC0) == 0x80) {
        --size;
    }
    return name.substr(0, size);
}

}  // namespace

std::string BackupFolderName(const std::string& file) {
    return Shortened(SafeName(file), kLongestName - kTag) + "-" + Tag(file);
}

std::string BackupPrefix(const std::string& file) {
    const std::string name = SafeName(file);
    if (name.size() <= kLongestKeptName) {
        return name + ".";
    }
    return Shortened(name, kLongestKeptName) + "~" + Tag(FileNameOf(file)) + ".";
}

std::string BackupTime(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()) % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::string stamp(text, std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local));
    const auto ms = static_cast<int>(millis.count());
    for (char digit : {'-', static_cast<char>('0' + ms / 100),
                       static_cast<char>('0' + ms / 10 % 10), static_cast<char>('0' + ms % 10)}) {
        stamp += digit;
    }
    return stamp;
}

std::string BackupName(const std::string& prefix, std::chrono::system_clock::time_point when) {
    return prefix + BackupTime(when) + std::string(kBackupSuffix);
}

bool IsBackupOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kBackupTimePattern.size() + kBackupSuffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(kBackupSuffix)) {
        return false;
    }
    std::string_view time = entry.substr(prefix.size(), kBackupTimePattern.size());
    for (size_t i = 0; i < time.size(); ++i) {
        const bool digit = time[i] >= '0' && time[i] <= '9';
        if (kBackupTimePattern[i] == '0' ? !digit : time[i] != kBackupTimePattern[i]) {
            return false;
        }
    }
    return true;
}

std::string_view PrefixOfBackup(std::string_view entry) {
    const size_t tail = kBackupTimePattern.size() + kBackupSuffix.size();
    if (entry.size() <= tail) {
        return {};
    }
    std::string_view prefix = entry.substr(0, entry.size() - tail);
    return IsBackupOf(entry, prefix) ? prefix : std::string_view();
}

std::string ShownBackupTime(std::string_view entry) {
    const std::string_view prefix = PrefixOfBackup(entry);
    if (prefix.empty()) {
        return {};
    }
    std::string shown(kShownTimePattern);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '0') {
            shown[i] = entry[prefix.size() + i];
        }
    }
    return shown;
}

}  // namespace quorvane
