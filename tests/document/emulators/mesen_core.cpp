/*
 * Implements MesenCore by loading Mesen 2's core with dlopen and looking up each exported C
 * function by name when a method needs it. Every lookup goes through Symbol, which records the
 * first missing name in m_error, so each later check of m_error sees the earliest failure. The
 * core works on its own thread and answers nothing, so RunFrames polls the frame counter and
 * SaveState polls the disk, each until a deadline. The destructor calls Stop only after LoadRom
 * has started a cartridge, and it always calls Release when both functions are found.
 */
#include "document/emulators/mesen_core.h"

#include <dlfcn.h>

#include <filesystem>
#include <thread>

namespace quorvane::testing {

namespace {

// The core's TimingInfo, as its exported GetTimingInfo returns it.
struct TimingInfo {
    // The fields must match the core's struct in order and type, because the struct is returned by
    // value through a cast function pointer; only frameCount is read.
    double fps;
    uint64_t masterClock;
    uint32_t masterClockRate;
    uint32_t frameCount;
    uint32_t scanlineCount;
    int32_t firstScanline;
    uint32_t cycleCount;
};

// The core's CpuType of the console's main processor.
constexpr uint8_t kSnesCpu = 0;

// How long RunFrames and SaveState sleep between checks while the core works on its own thread.
constexpr std::chrono::milliseconds kPoll{10};

}  // namespace

template <typename Function>
Function MesenCore::Symbol(const char* name) {
    // With no library loaded, every lookup fails and sets the error.
    void* symbol = m_library ? dlsym(m_library, name) : nullptr;
    // Only the first failure is kept, so a later missing symbol cannot hide the one that caused
    // it.
    if (!symbol && m_error.empty()) {
        m_error = std::string("the core has no ") + name;
    }
    // Null when the symbol is missing; each caller tests the pointer before calling it.
    return reinterpret_cast<Function>(symbol);
}

MesenCore::MesenCore(const std::string& library, const std::string& home) {
    // RTLD_NOW resolves the core's own references at load, so a library with unresolved references
    // fails here rather than in the middle of a test.
    m_library = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        const char* error = dlerror();
        m_error = error ? error : "dlopen failed";
        return;
    }
    auto initDll = Symbol<void (*)()>("InitDll");
    auto initializeEmu =
        Symbol<void (*)(const char*, void*, void*, bool, bool, bool, bool)>("InitializeEmu");
    // If either symbol is missing, neither function is called, since calling a null pointer would
    // crash.
    if (!m_error.empty()) {
        return;
    }
    initDll();
    // No window, so no renderer, sound or keyboard: the last four say so again.
    initializeEmu(home.c_str(), nullptr, nullptr, true, true, true, true);
}

// The library stays loaded: its emulator is a global that outlives Release, and
// the process holds no other.
MesenCore::~MesenCore() {
    if (!m_library) {
        return;
    }
    // Both symbols are looked up before either is called, so a core missing one of them is left
    // untouched.
    auto stop = Symbol<void (*)()>("Stop");
    auto release = Symbol<void (*)()>("Release");
    if (stop && release) {
        if (m_started) {
            stop();
        }
        release();
    }
}

uint32_t MesenCore::Version() {
    auto version = Symbol<uint32_t (*)()>("GetMesenVersion");
    return version ? version() : 0;
}

bool MesenCore::LoadRom(const std::string& path) {
    auto loadRom = Symbol<bool (*)(const char*, const char*)>("LoadRom");
    if (!loadRom) {
        return false;
    }
    // The destructor reads m_started to decide whether Stop is needed.
    m_started = loadRom(path.c_str(), nullptr);
    if (!m_started) {
        m_error = "the core did not load " + path;
    }
    return m_started;
}

uint32_t MesenCore::FrameCount() {
    auto timing = Symbol<TimingInfo (*)(uint8_t)>("GetTimingInfo");
    // Zero when the function is missing; Symbol has then set the error, which RunFrames checks.
    return timing ? timing(kSnesCpu).frameCount : 0;
}

bool MesenCore::RunFrames(uint32_t frames, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Frames are counted from the value at entry, so frames shown earlier don't count, and
    // unsigned subtraction stays right across a counter wrap.
    const uint32_t start = FrameCount();
    while (FrameCount() - start < frames) {
        // Stops at once on any recorded error, such as a missing GetTimingInfo, instead of waiting
        // out the deadline. For example, a stall after 12 of 30 frames with a 20000 ms limit adds
        // "the console ran 12 of 30 frames in 20000 ms" after any earlier error and "; ".
        if (!m_error.empty() || std::chrono::steady_clock::now() > deadline) {
            m_error += (m_error.empty() ? "" : "; ") + std::string("the console ran ") +
                       std::to_string(FrameCount() - start) + " of " + std::to_string(frames) +
                       " frames in " + std::to_string(limit.count()) + " ms";
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

bool MesenCore::SaveState(const std::string& path, std::chrono::milliseconds limit) {
    auto save = Symbol<void (*)(const char*)>("SaveStateFile");
    if (!save) {
        return false;
    }
    std::error_code ignored;
    // An earlier file at `path` would pass the size check at once, so it is removed first; a
    // missing file is no error.
    std::filesystem::remove(path, ignored);
    save(path.c_str());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::error_code missing;
        const auto size = std::filesystem::file_size(path, missing);
        // A nonzero size counts as the core's answer; a missing or empty file means the core has
        // not written the state yet.
        if (!missing && size > 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            m_error = "the core wrote no state to " + path;
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

void MesenCore::LoadState(const std::string& path) {
    // Nothing tells whether the state loaded; if the function is missing, Symbol has recorded the
    // error.
    if (auto load = Symbol<void (*)(const char*)>("LoadStateFile")) {
        load(path.c_str());
    }
}

}  // namespace quorvane::testing
