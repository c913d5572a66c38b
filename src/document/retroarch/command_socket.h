#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// A UDP socket that sends requests to 127.0.0.1 at one port and hears answers from
// there alone: the system drops datagrams from any other address or port. Each
// exchange of requests and answers has a socket of its own, so an answer that
// comes late, or twice, never reaches a later exchange.
class CommandSocket {
  public:
    enum class Received {
        Answer,
        // No datagram within the time.
        Silence,
        // Nothing listens at the port: the system said so at once.
        Refused,
        // A datagram longer than any answer to our requests.
        TooLong,
        Failed,
    };

    explicit CommandSocket(uint16_t port);
    ~CommandSocket();
    CommandSocket(const CommandSocket&) = delete;
    CommandSocket& operator=(const CommandSocket&) = delete;

    bool Send(std::string_view request);
    // The next datagram, into `answer`, whose storage is kept from one call to the
    // next; waits at most `timeout`.
    Received Receive(std::string& answer, std::chrono::milliseconds timeout);

  private:
    int m_fd = -1;
    // A refusal seen by Send, which Receive reports.
    bool m_refused = false;
};

}  // namespace quorvane
