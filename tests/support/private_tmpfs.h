#pragma once

#include <errno.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace quorvane::testing {

// What became of a check run on a tmpfs of its own.
struct TmpfsOutcome {
    enum class Result { Passed, Failed, Unavailable } result = Result::Failed;
    // Why the tmpfs could not be had: the capability the machine lacks.
    std::string missing;
};

namespace detail {

// The nearest mount point at or above `path`: where its device changes, or the root.
inline std::string MountPointOf(std::filesystem::path path) {
    struct stat here {};
    struct stat above {};
    while (path.has_parent_path() && path != path.root_path()) {
        if (stat(path.c_str(), &here) != 0 || stat(path.parent_path().c_str(), &above) != 0) {
            break;
        }
        if (here.st_dev != above.st_dev) {
            return path.string();
        }
        path = path.parent_path();
    }
    return "/";
}

}  // namespace detail

// Runs `check` in a child process that has a mount namespace of its own, in which a
// tmpfs with `options` (e.g. "size=600k") is mounted over `folder`; the parent's
// mounts never see it. Where the machine cannot give that (no CAP_SYS_ADMIN, as in
// a default container; a chroot whose root is not a mount point), the outcome says
// which capability is missing instead of failing.
inline TmpfsOutcome OnPrivateTmpfs(const std::string& folder, const std::string& options,
                                   const std::function<bool()>& check) {
    int report[2];
    if (pipe(report) != 0) {
        return {TmpfsOutcome::Result::Failed, {}};
    }
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        auto unavailable = [&](const std::string& why) {
            std::string text = why + " (" + std::strerror(errno) + ")";
            ssize_t ignored = write(report[1], text.data(), text.size());
            (void)ignored;
            _exit(77);
        };
        if (unshare(CLONE_NEWNS) != 0) {
            unavailable("making a mount namespace needs CAP_SYS_ADMIN");
        }
        // A mount must not propagate back to the parent's namespace: the mounts above
        // the folder become private first.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            std::string above = detail::MountPointOf(std::filesystem::path(folder).parent_path());
            if (above == "/" ||
                mount(nullptr, above.c_str(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                unavailable("the test folder lies on no mount point that can be made private");
            }
        }
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            unavailable("mounting a tmpfs needs CAP_SYS_ADMIN");
        }
        _exit(check() ? 0 : 1);
    }
    close(report[1]);
    std::string missing;
    char buffer[256];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) {
        missing.append(buffer, static_cast<size_t>(got));
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        return {TmpfsOutcome::Result::Unavailable, missing};
    }
    bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {passed ? TmpfsOutcome::Result::Passed : TmpfsOutcome::Result::Failed, {}};
}

}  // namespace quorvane::testing
