#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/file_system.h"

namespace quorvane::testing {

// RetroArch's network commands as RetroArch 1.14 answers them, on a free port of
// 127.0.0.1, from a thread of their own: a game's work RAM, its name and state, and
// a pause toggle that takes a while, as RetroArch applies it at its next frame. A
// write request that RetroArch would misread (a trailing space or carriage return,
// a token that is no byte) writes zeros to the end of the work RAM, as RetroArch
// does. `answer` may replace or drop any answer: the hostile replies.
class FakeRetroArch {
  public:
    enum class State { Contentless, Playing, Paused };

    // What the server would answer to `request` (empty: nothing); returns the
    // datagrams to send instead.
    using Answerer = std::function<std::vector<std::string>(const std::string& request,
                                                            const std::string& answer)>;

    FakeRetroArch() : ram(0x20000, 0) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeRetroArch() { Stop(); }
    FakeRetroArch(const FakeRetroArch&) = delete;
    FakeRetroArch& operator=(const FakeRetroArch&) = delete;

    // Closes the port: RetroArch has gone away.
    void Stop() {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            ::close(m_fd);
        }
    }

    uint16_t Port() const { return m_port; }

    // Everything below is shared with the server's thread: lock it while the editor
    // may be talking to the server.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    Bytes ram;
    State state = State::Playing;
    std::string content = "testrom";
    std::string system = "bsnes-mercury";
    std::string crc32 = "37db85b5";
    // How long a pause toggle takes; a toggle that is ignored never takes.
    std::chrono::milliseconds toggleDelay{5};
    bool ignoreToggles = false;
    // Writes are answered with their count but change nothing.
    bool ignoreWrites = false;
    Answerer answer;
    std::vector<std::string> requests;

    std::vector<std::string> Requests() {
        auto lock = Lock();
        return requests;
    }
    State CurrentState() {
        auto lock = Lock();
        ApplyToggles();
        return state;
    }

  private:
    static std::string Hex(uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", value);
        return text;
    }

    void ApplyToggles() {
        auto now = std::chrono::steady_clock::now();
        while (!m_toggles.empty() && m_toggles.front() <= now) {
            m_toggles.erase(m_toggles.begin());
            if (state == State::Playing) {
                state = State::Paused;
            } else if (state == State::Paused) {
                state = State::Playing;
            }
        }
    }

    std::string Status() const {
        if (state == State::Contentless) {
            return "GET_STATUS CONTENTLESS";
        }
        return std::string("GET_STATUS ") + (state == State::Playing ? "PLAYING " : "PAUSED ") +
               system + "," + content + "," + "crc32=" + crc32 + "\n";
    }

    std::string Memory(const std::string& request) {
        char command[32] = {};
        unsigned address = 0;
        int used = 0;
        if (std::sscanf(request.c_str(), "%31s %x%n", command, &address, &used) < 2) {
            return "";
        }
        std::string name = command;
        std::string prefix = name + " " + Hex(address) + " ";
        if (state == State::Contentless) {
            return prefix + "-1 no memory map defined\n";
        }
        if (address < 0x7E0000 || address >= 0x800000) {
            return prefix + "-1 no descriptor for address\n";
        }
        size_t at = address - 0x7E0000;
        std::string rest = request.substr(static_cast<size_t>(used));
        if (name == "READ_CORE_MEMORY") {
            size_t count = std::strtoul(rest.c_str(), nullptr, 10);
            std::string reply = prefix.substr(0, prefix.size() - 1);
            for (size_t i = 0; i < count && at + i < ram.size(); ++i) {
                char byte[4];
                std::snprintf(byte, sizeof byte, " %02X", ram[at + i]);
                reply += byte;
            }
            return reply + "\n";
        }
        if (name == "WRITE_CORE_MEMORY") {
            size_t written = 0;
            size_t i = 0;
            while (i < rest.size()) {
                bool token = i + 3 <= rest.size() && rest[i] == ' ' && std::isxdigit(rest[i + 1]) &&
                             std::isxdigit(rest[i + 2]) &&
                             (i + 3 == rest.size() || rest[i + 3] == ' ');
                if (!token) {
                    // RetroArch's misreading: zeros from here to the end.
                    std::fill(ram.begin() + static_cast<long>(std::min(at + written, ram.size())),
                              ram.end(), 0);
                    break;
                }
                if (at + written < ram.size() && !ignoreWrites) {
                    ram[at + written] = static_cast<uint8_t>(
                        std::strtoul(rest.substr(i + 1, 2).c_str(), nullptr, 16));
                }
                ++written;
                i += 3;
            }
            return prefix + std::to_string(written) + "\n";
        }
        return "";
    }

    std::string Handle(const std::string& request) {
        ApplyToggles();
        if (request == "GET_STATUS") {
            return Status();
        }
        if (request == "PAUSE_TOGGLE") {
            if (!ignoreToggles) {
                m_toggles.push_back(std::chrono::steady_clock::now() + toggleDelay);
            }
            return "";
        }
        return Memory(request);
    }

    void Serve() {
        std::vector<char> buffer(4096);
        while (!m_stop) {
            pollfd readable{m_fd, POLLIN, 0};
            if (::poll(&readable, 1, 2) <= 0) {
                continue;
            }
            sockaddr_in from{};
            socklen_t size = sizeof from;
            ssize_t got = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &size);
            if (got < 0) {
                continue;
            }
            std::vector<std::string> datagrams;
            {
                auto lock = Lock();
                std::string request(buffer.data(), static_cast<size_t>(got));
                requests.push_back(request);
                std::string reply = Handle(request);
                if (answer) {
                    datagrams = answer(request, reply);
                } else if (!reply.empty()) {
                    datagrams.push_back(reply);
                }
            }
            for (const std::string& datagram : datagrams) {
                ::sendto(m_fd, datagram.data(), datagram.size(), 0,
                         reinterpret_cast<sockaddr*>(&from), size);
            }
        }
    }

    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::chrono::steady_clock::time_point> m_toggles;
    std::thread m_thread;
};

}  // namespace quorvane::testing
