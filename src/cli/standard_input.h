#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "document/file_system.h"
#include "document/posix_file_system.h"

namespace quorvane {

// The path that stands for standard input where a state is read.
inline constexpr std::string_view kStandardInput = "-";

// Standard input as one file: read whole, into memory, the first time it is asked
// for, so that a state piped in can be opened as a file is, and more than once.
class StandardInput {
  public:
    explicit StandardInput(std::istream& in) : m_in(in) {}

    IoStatus Read(Bytes& bytes);

  private:
    std::istream& m_in;
    std::optional<IoStatus> m_status;
    Bytes m_bytes;
};

// The disk, where "-" is standard input: read as a file of its own, and never
// written.
class StandardInputFiles : public FileSystem {
  public:
    explicit StandardInputFiles(StandardInput* input) : m_input(input) {}

    using FileSystem::Read;
    using FileSystem::Write;
    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override;
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                   const CheckedFile& checked, FileIdentity& identity) override;
    IoStatus WriteBackup(const std::string& folder, const std::string& file, const Bytes& bytes,
                         std::string& backup) override;
    void EndBackup(const std::string& backup, bool saved) override;
    std::vector<std::string> NamesIn(const std::string& folder) override;

  private:
    bool IsInput(const std::string& path) const {
        return m_input != nullptr && path == kStandardInput;
    }

    StandardInput* m_input;
    PosixFileSystem m_disk;
};

}  // namespace quorvane
