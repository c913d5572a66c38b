#pragma once

#include <arpa/inet.h>
#include <glob.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/file_system.h"
#include "support/temp_folder.h"

namespace quorvane::testing {

// RetroArch itself, with the bsnes-mercury core, running a ROM (or none) in a temporary home
// of its own: null video, audio and input, network commands on a free port, every
// folder it writes inside the home. It is killed, with anything it started, when
// this object goes, and with the test's process if that dies first.
class RetroArchProcess {
  public:
    RetroArchProcess(const TempFolder& home, const std::string& rom) : m_home(home) {
        m_port = FreePort();
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        const std::string config = home.File("retroarch.cfg");
        WriteConfig(config);
        const std::string core = CorePath();
        const std::string log = home.File("retroarch.log");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "a", stderr);
            const std::string homeVariable = "HOME=" + home.Path().string();
            const std::string configVariable = "XDG_CONFIG_HOME=" + home.File(".config");
            const std::string dataVariable = "XDG_DATA_HOME=" + home.File(".local/share");
            const std::string cacheVariable = "XDG_CACHE_HOME=" + home.File(".cache");
            char* const environment[] = {
                const_cast<char*>("PATH=/usr/bin:/bin"),   const_cast<char*>(homeVariable.c_str()),
                const_cast<char*>(configVariable.c_str()), const_cast<char*>(dataVariable.c_str()),
                const_cast<char*>(cacheVariable.c_str()),  nullptr};
            // RetroArch gets a D-Bus session bus of its own, ended with it: where
            // GameMode is installed, RetroArch aborts at start when it finds no bus.
            // Without a ROM, RetroArch shows its menu and runs no game.
            char* const arguments[] = {const_cast<char*>("dbus-run-session"),
                                       const_cast<char*>("--"),
                                       const_cast<char*>("/usr/bin/retroarch"),
                                       const_cast<char*>("--config"),
                                       const_cast<char*>(config.c_str()),
                                       rom.empty() ? nullptr : const_cast<char*>("-L"),
                                       const_cast<char*>(core.c_str()),
                                       const_cast<char*>(rom.c_str()),
                                       nullptr};
            ::execve("/usr/bin/dbus-run-session", arguments, environment);
            ::_exit(127);
        }
    }
    ~RetroArchProcess() { Kill(); }
    RetroArchProcess(const RetroArchProcess&) = delete;
    RetroArchProcess& operator=(const RetroArchProcess&) = delete;

    uint16_t Port() const { return m_port; }
    std::string StatesFolder() const { return m_home.File("states"); }

    // RetroArch's answer to `request`, or nothing within a second.
    std::optional<std::string> Ask(const std::string& request) const {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::send(fd, request.data(), request.size(), 0);
        std::optional<std::string> answer;
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 1000) == 1) {
            std::string buffer(65536, '\0');
            ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got >= 0) {
                answer = buffer.substr(0, static_cast<size_t>(got));
            }
        }
        ::close(fd);
        return answer;
    }
    void Tell(const std::string& request) const {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
                 sizeof address);
        ::close(fd);
    }

    // Waits at most `limit` for GET_STATUS to start with `prefix`.
    bool WaitForStatus(const std::string& prefix, std::chrono::seconds limit) const {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Running()) {
                return false;
            }
            std::optional<std::string> status = Ask("GET_STATUS");
            if (status && status->starts_with(prefix)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The whole work RAM as RetroArch's READ_CORE_MEMORY gives it; empty if any
    // answer is missing or malformed.
    Bytes WorkRam() const {
        constexpr uint32_t kPiece = 0x4000;
        Bytes ram;
        for (uint32_t address = 0; address < 0x20000; address += kPiece) {
            char request[64];
            std::snprintf(request, sizeof request, "READ_CORE_MEMORY %x %u", 0x7E0000 + address,
                          kPiece);
            std::optional<std::string> answer = Ask(request);
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "READ_CORE_MEMORY %x", 0x7E0000 + address);
            if (!answer || !answer->starts_with(prefix) ||
                answer->size() != std::string(prefix).size() + 3 * kPiece + 1) {
                return {};
            }
            for (uint32_t i = 0; i < kPiece; ++i) {
                ram.push_back(static_cast<uint8_t>(std::stoul(
                    answer->substr(std::string(prefix).size() + 1 + 3 * i, 2), nullptr, 16)));
            }
        }
        return ram;
    }

    bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    std::string Log() const {
        std::ifstream in(m_home.File("retroarch.log"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // RetroArch's bsnes-mercury core, wherever this machine's multiarch folder is.
    static std::string CorePath() {
        glob_t found{};
        std::string path;
        if (::glob("/usr/lib/*/libretro/bsnes_mercury_performance_libretro.so", 0, nullptr,
                   &found) == 0 &&
            found.gl_pathc > 0) {
            path = found.gl_pathv[0];
        }
        ::globfree(&found);
        return path;
    }

  private:
    static uint16_t FreePort() {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    void WriteConfig(const std::string& path) const {
        std::ofstream config(path);
        auto setting = [&config](const std::string& name, const std::string& value) {
            config << name << " = \"" << value << "\"\n";
        };
        setting("video_driver", "null");
        setting("audio_driver", "null");
        setting("input_driver", "null");
        setting("joypad_driver", "null");
        setting("menu_driver", "rgui");
        // Without the core's information file RetroArch refuses to save states; it
        // finds the running core's information only among the cores of its
        // core folder.
        setting("libretro_info_path", "/usr/share/libretro/info/");
        setting("libretro_directory", std::filesystem::path(CorePath()).parent_path().string());
        setting("network_cmd_enable", "true");
        setting("network_cmd_port", std::to_string(m_port));
        // Without it the null video driver runs the game several times too fast.
        setting("vrr_runloop_enable", "true");
        setting("config_save_on_exit", "false");
        // Where GameMode is installed (RetroArch recommends it), RetroArch asks it for
        // a D-Bus session bus at start and aborts where none can be had.
        setting("gamemode_enable", "false");
        setting("savestate_auto_save", "false");
        setting("savestate_auto_load", "false");
        for (const char* folder : {"savestate_directory",
                                   "savefile_directory",
                                   "system_directory",
                                   "screenshot_directory",
                                   "cache_directory",
                                   "core_assets_directory",
                                   "playlist_directory",
                                   "log_dir",
                                   "recording_output_directory",
                                   "recording_config_directory",
                                   "runtime_log_directory",
                                   "thumbnails_directory",
                                   "input_remapping_directory",
                                   "rgui_config_directory",
                                   "content_database_path",
                                   "cheat_database_path",
                                   "audio_filter_dir",
                                   "video_filter_dir",
                                   "video_shader_dir",
                                   "overlay_directory",
                                   "osk_overlay_directory",
                                   "assets_directory",
                                   "dynamic_wallpapers_directory"}) {
            std::string name = folder;
            std::string target = name == "savestate_directory" ? "states" : name;
            std::filesystem::create_directories(m_home.Path() / target);
            setting(name, m_home.File(target));
        }
        setting("core_options_path", m_home.File("core_options.cfg"));
    }

    // Ends the whole group and waits for every process of it: RetroArch, leaving,
    // still writes into its home, which the test removes next. Being their
    // subreaper, this process waits for them even once their parent is gone.
    void Kill() {
        if (m_pid <= 0) {
            return;
        }
        ::kill(-m_pid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (::waitpid(-m_pid, nullptr, WNOHANG) != -1) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(-m_pid, SIGKILL);
                while (::waitpid(-m_pid, nullptr, 0) != -1) {
                }
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
    }

    const TempFolder& m_home;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace quorvane::testing
