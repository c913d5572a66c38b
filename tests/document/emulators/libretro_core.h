#pragma once

#include <string>

#include "document/file_system.h"

namespace quorvane::testing {

// A libretro core loaded with dlopen and driven the way a front end drives it, with
// no picture, sound or input: load a cartridge, run frames, save and load states,
// look at the console's work RAM. A core keeps its state in globals, so a process
// holds at most one LibretroCore at a time.
class LibretroCore {
  public:
    // `folder` is where the core may keep system and save files.
    LibretroCore(const std::string& library, const std::string& folder);
    ~LibretroCore();
    LibretroCore(const LibretroCore&) = delete;
    LibretroCore& operator=(const LibretroCore&) = delete;

    // What went wrong, or empty while all is well.
    const std::string& Error() const { return m_error; }

    bool LoadGame(const Bytes& rom, const std::string& path);
    void Run(int frames);
    Bytes Serialize();
    bool Unserialize(const Bytes& state);
    Bytes WorkRam();
    // The cartridge's battery RAM, as a front end saves it to a .srm file.
    Bytes BatteryRam();

  private:
    Bytes Memory(unsigned id);

    template <typename Function>
    Function Symbol(const char* name);

    void* m_library = nullptr;
    bool m_gameLoaded = false;
    std::string m_error;
};

}  // namespace quorvane::testing
