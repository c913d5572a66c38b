#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quorvane::testing {

// Mesen 2's emulation core (MesenCore.so, without its window) loaded with dlopen and
// driven through the C functions it exports for its own window: no picture, sound
// or input. It emulates on a thread of its own, so every wait here has a deadline.
// The core keeps one emulator for the life of the process and cannot start again
// once stopped: a process holds at most one MesenCore, ever.
class MesenCore {
  public:
    // `home` is the folder where the core may keep its settings and files.
    MesenCore(const std::string& library, const std::string& home);
    ~MesenCore();
    MesenCore(const MesenCore&) = delete;
    MesenCore& operator=(const MesenCore&) = delete;

    // What went wrong, or empty while all is well.
    const std::string& Error() const { return m_error; }

    uint32_t Version();
    // Starts the cartridge running on the core's thread.
    bool LoadRom(const std::string& path);
    // Waits until the console has shown `frames` more frames.
    bool RunFrames(uint32_t frames, std::chrono::milliseconds limit);
    // Saves a state to `path`. The core answers nothing, so the file, looked for
    // until `limit`, tells whether it did.
    bool SaveState(const std::string& path, std::chrono::milliseconds limit);
    // Loads the state at `path` into the running console; the core says nothing of
    // whether it did, so what it then runs tells.
    void LoadState(const std::string& path);

  private:
    uint32_t FrameCount();

    template <typename Function>
    Function Symbol(const char* name);

    void* m_library = nullptr;
    bool m_started = false;
    std::string m_error;
};

}  // namespace quorvane::testing
