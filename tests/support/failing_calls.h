#pragma once

#include <fcntl.h>

#include <cerrno>
#include <functional>
#include <string>

#include "document/system_calls.h"

namespace quorvane::testing {

// The real system calls, with one kind of call failing with a chosen error.
class FailingCalls : public SystemCalls {
  public:
    enum class Step { None, Read, Write, Sync, Rename, Temporary, Attribute };

    Step failing = Step::None;
    int error = EIO;
    // As on a file system that makes no unnamed files (O_TMPFILE).
    bool noUnnamedFiles = false;
    // Run as another program would, at the moment the save opens the file it
    // checked for writing, and just before the new file takes the old one's place.
    std::function<void()> beforeOpenForWriting;
    std::function<void()> beforeExchange;

    ssize_t Read(int fd, void* buffer, size_t size) override {
        return Fails(Step::Read) ? -1 : SystemCalls::Read(fd, buffer, size);
    }
    ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset) override {
        return Fails(Step::Write) ? -1 : SystemCalls::WriteAt(fd, buffer, size, offset);
    }
    int Sync(int fd) override { return Fails(Step::Sync) ? -1 : SystemCalls::Sync(fd); }
    int Rename(const char* from, const char* to) override {
        return Fails(Step::Rename) ? -1 : SystemCalls::Rename(from, to);
    }
    // The swap that replaces the file is its rename.
    int Exchange(const char* from, const char* to) override {
        if (beforeExchange) {
            beforeExchange();
        }
        return Fails(Step::Rename) ? -1 : SystemCalls::Exchange(from, to);
    }
    int OpenNoLinks(const char* path, int flags) override {
        if (beforeOpenForWriting && (flags & O_RDWR)) {
            beforeOpenForWriting();
        }
        return SystemCalls::OpenNoLinks(path, flags);
    }
    int MakeTemporary(std::string& pathTemplate) override {
        return Fails(Step::Temporary) ? -1 : SystemCalls::MakeTemporary(pathTemplate);
    }
    int OpenUnnamedTemporary(const char* folder) override {
        if (noUnnamedFiles) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fails(Step::Temporary) ? -1 : SystemCalls::OpenUnnamedTemporary(folder);
    }
    int SetAttribute(int fd, const char* name, const void* value, size_t size) override {
        return Fails(Step::Attribute) ? -1 : SystemCalls::SetAttribute(fd, name, value, size);
    }

  private:
    bool Fails(Step step) {
        if (step != failing) {
            return false;
        }
        errno = error;
        return true;
    }
};

}  // namespace quorvane::testing
