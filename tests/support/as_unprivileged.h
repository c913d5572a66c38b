#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quorvane::testing {

inline constexpr uid_t kNobody = 65534;

// Runs `check` as a user without privileges and returns whether it returned true.
// As root it runs in a child process that drops to the user `nobody`, because root
// ignores permission bits; otherwise the current user is unprivileged already.
inline bool AsUnprivileged(const std::function<bool()>& check) {
    if (geteuid() != 0) {
        return check();
    }
    pid_t child = fork();
    if (child == 0) {
        bool dropped = setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                       setresuid(kNobody, kNobody, kNobody) == 0;
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The owner that files must have for AsUnprivileged to be their owner.
inline uid_t UnprivilegedOwner() {
    return geteuid() == 0 ? kNobody : geteuid();
}

}  // namespace quorvane::testing
