#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace quorvane::testing {

// What became of a check run in a child process.
struct ChildOutcome {
    bool passed = false;
    // What the check found wrong, or how the child ended when it did not answer.
    std::string detail;
};

// Runs `check` in a child process and waits for it at most `limit`: a check that
// hangs (or kills its process) fails alone and says so. The check returns what it
// found wrong, or an empty text.
inline ChildOutcome RunInChild(const std::function<std::string()>& check,
                               std::chrono::seconds limit) {
    int report[2];
    if (pipe(report) != 0) {
        return {false, "no pipe to the child"};
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string found;
        try {
            found = check();
        } catch (const std::exception& e) {
            found = std::string("threw: ") + e.what();
        }
        for (size_t sent = 0; sent < found.size();) {
            ssize_t n = write(report[1], found.data() + sent, found.size() - sent);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        _exit(found.empty() ? 0 : 1);
    }
    close(report[1]);
    std::string found;
    auto deadline = std::chrono::steady_clock::now() + limit;
    bool hung = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            break;
        }
        pollfd wait{report[0], POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[512];
        ssize_t got = read(report[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        found.append(buffer, static_cast<size_t>(got));
    }
    close(report[0]);
    if (hung) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (hung) {
        return {false, "no answer within " + std::to_string(limit.count()) + " s: it hangs"};
    }
    if (WIFSIGNALED(status)) {
        return {false, std::string("ended by the signal ") + strsignal(WTERMSIG(status))};
    }
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, found};
}

}  // namespace quorvane::testing
