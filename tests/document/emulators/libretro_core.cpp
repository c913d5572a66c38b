#include "document/emulators/libretro_core.h"

#include <dlfcn.h>
#include <libretro-common/libretro.h>

namespace quorvane::testing {

namespace {

// The callbacks carry no context, so the one core of the process finds its folder
// here.
std::string g_folder;

// The cores report every step of loading a cartridge; a test has no use for it.
void DiscardLog(retro_log_level, const char*, ...) {}

// Answers what a core asks of a front end with no picture, sound or input: the
// folders, and yes to the pixel format it wants; no to everything else, as a front
// end that lacks the feature does.
bool Environment(unsigned command, void* data) {
    switch (command) {
        case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
        case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        case RETRO_ENVIRONMENT_GET_CORE_ASSETS_DIRECTORY:
            *static_cast<const char**>(data) = g_folder.c_str();
            return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
            return true;
        case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
            static_cast<retro_log_callback*>(data)->log = DiscardLog;
            return true;
        case RETRO_ENVIRONMENT_GET_CAN_DUPE:
            *static_cast<bool*>(data) = true;
            return true;
        default:
            return false;
    }
}

void Video(const void*, unsigned, unsigned, size_t) {}
void Sample(int16_t, int16_t) {}
size_t SampleBatch(const int16_t*, size_t frames) {
    return frames;
}
void PollInput() {}
int16_t InputState(unsigned, unsigned, unsigned, unsigned) {
    return 0;
}

}  // namespace

template <typename Function>
Function LibretroCore::Symbol(const char* name) {
    void* symbol = m_library ? dlsym(m_library, name) : nullptr;
    if (!symbol && m_error.empty()) {
        m_error = std::string("the core has no ") + name;
    }
    return reinterpret_cast<Function>(symbol);
}

LibretroCore::LibretroCore(const std::string& library, const std::string& folder) {
    g_folder = folder;
    m_library = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        m_error = std::string("dlopen: ") + dlerror();
        return;
    }
    auto setEnvironment = Symbol<void (*)(retro_environment_t)>("retro_set_environment");
    auto setVideo = Symbol<void (*)(retro_video_refresh_t)>("retro_set_video_refresh");
    auto setSample = Symbol<void (*)(retro_audio_sample_t)>("retro_set_audio_sample");
    auto setBatch = Symbol<void (*)(retro_audio_sample_batch_t)>("retro_set_audio_sample_batch");
    auto setPoll = Symbol<void (*)(retro_input_poll_t)>("retro_set_input_poll");
    auto setState = Symbol<void (*)(retro_input_state_t)>("retro_set_input_state");
    auto init = Symbol<void (*)()>("retro_init");
    if (!m_error.empty()) {
        return;
    }
    setEnvironment(Environment);
    init();
    setVideo(Video);
    setSample(Sample);
    setBatch(SampleBatch);
    setPoll(PollInput);
    setState(InputState);
}

LibretroCore::~LibretroCore() {
    if (!m_library) {
        return;
    }
    if (m_gameLoaded) {
        if (auto unload = Symbol<void (*)()>("retro_unload_game")) {
            unload();
        }
    }
    if (auto deinit = Symbol<void (*)()>("retro_deinit")) {
        deinit();
    }
    // The library stays mapped: what a core leaves allocated after retro_deinit is
    // its own, and the leak checker can tell it by the core's name only while the
    // core is there. Loading it again finds it loaded.
}

bool LibretroCore::LoadGame(const Bytes& rom, const std::string& path) {
    auto load = Symbol<bool (*)(const retro_game_info*)>("retro_load_game");
    if (!load) {
        return false;
    }
    retro_game_info game{path.c_str(), rom.data(), rom.size(), nullptr};
    m_gameLoaded = load(&game);
    if (!m_gameLoaded) {
        m_error = "the core does not load the cartridge";
    }
    return m_gameLoaded;
}

void LibretroCore::Run(int frames) {
    if (auto run = Symbol<void (*)()>("retro_run")) {
        for (int i = 0; i < frames; ++i) {
            run();
        }
    }
}

Bytes LibretroCore::Serialize() {
    auto size = Symbol<size_t (*)()>("retro_serialize_size");
    auto serialize = Symbol<bool (*)(void*, size_t)>("retro_serialize");
    if (!size || !serialize) {
        return {};
    }
    Bytes state(size());
    if (!serialize(state.data(), state.size())) {
        m_error = "the core does not save a state";
        return {};
    }
    return state;
}

bool LibretroCore::Unserialize(const Bytes& state) {
    auto unserialize = Symbol<bool (*)(const void*, size_t)>("retro_unserialize");
    return unserialize && unserialize(state.data(), state.size());
}

Bytes LibretroCore::Memory(unsigned id) {
    auto data = Symbol<void* (*)(unsigned)>("retro_get_memory_data");
    auto size = Symbol<size_t (*)(unsigned)>("retro_get_memory_size");
    if (!data || !size || !data(id)) {
        return {};
    }
    const auto* memory = static_cast<const uint8_t*>(data(id));
    return Bytes(memory, memory + size(id));
}

Bytes LibretroCore::WorkRam() {
    return Memory(RETRO_MEMORY_SYSTEM_RAM);
}

Bytes LibretroCore::BatteryRam() {
    return Memory(RETRO_MEMORY_SAVE_RAM);
}

}  // namespace quorvane::testing
