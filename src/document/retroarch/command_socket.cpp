/*
 * Wraps a nonblocking UDP socket connected to the loopback address at one port. Send succeeds only
 * when the whole datagram went out, and it records a refusal that the system reports for an
 * earlier datagram. Receive reports that refusal first. Otherwise it polls until a deadline for
 * one datagram and tells an answer apart from silence, a refusal, a datagram that is too long and
 * any other failure.
 */
#include "document/retroarch/command_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "document/retroarch/network_commands.h"

namespace quorvane {

CommandSocket::CommandSocket(uint16_t port) {
    // Because the socket is nonblocking, recv never waits: Receive waits in poll instead, bounded
    // by its deadline. If any step fails here, m_fd stays negative and every later call fails at
    // once.
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connecting fixes the peer, so the system passes on only datagrams from that address and
    // port, and it reports a refusal by the port as ECONNREFUSED.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CommandSocket::~CommandSocket() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CommandSocket::Send(std::string_view request) {
    if (m_fd < 0) {
        return false;
    }
    ssize_t sent;
    do {
        sent = ::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A refusal of an earlier datagram may surface here: nothing listens.
    if (sent < 0 && errno == ECONNREFUSED) {
        m_refused = true;
        // The send counts as done; the refusal reaches the caller through Receive.
        return true;
    }
    return sent == static_cast<ssize_t>(request.size());
}

CommandSocket::Received CommandSocket::Receive(std::string& answer,
                                               std::chrono::milliseconds timeout) {
    if (m_fd < 0) {
        return Received::Failed;
    }
    if (m_refused) {
        return Received::Refused;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    // One byte beyond the largest answer. With MSG_TRUNC, recv returns a datagram's full length,
    // so a datagram of 2049 bytes or more shows as TooLong instead of being silently cut.
    answer.resize(kMaxAnswerSize + 1);
    while (true) {
        ssize_t size = ::recv(m_fd, answer.data(), answer.size(), MSG_TRUNC);
        if (size >= 0) {
            if (static_cast<size_t>(size) > kMaxAnswerSize) {
                answer.clear();
                return Received::TooLong;
            }
            answer.resize(static_cast<size_t>(size));
            return Received::Answer;
        }
        if (errno == ECONNREFUSED) {
            answer.clear();
            return Received::Refused;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            answer.clear();
            return Received::Failed;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            answer.clear();
            return Received::Silence;
        }
        pollfd readable{m_fd, POLLIN, 0};
        ::poll(&readable, 1, static_cast<int>(left.count()));
    }
}

}  // namespace quorvane
