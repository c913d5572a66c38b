#include "document/retroarch/retroarch_game.h"

#include <algorithm>
#include <thread>

#include "document/retroarch/retroarch_reasons.h"

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

// Between two questions whether the pause took: RetroArch acts on its commands
// once a frame.
constexpr std::chrono::milliseconds kStatusInterval{10};

}  // namespace

std::vector<RamRange> RequestPieces(std::span<const RamRange> ranges) {
    std::vector<RamRange> pieces;
    for (const RamRange& range : ranges) {
        for (uint32_t done = 0; done < range.size; done += kMaxRequestBytes) {
            pieces.push_back(RamRange{range.address + done,
                                      std::min<uint32_t>(range.size - done, kMaxRequestBytes)});
        }
    }
    return pieces;
}

RetroArchGame::RetroArchGame(uint16_t port) : m_port(port) {}

IoStatus RetroArchGame::Reception(CommandSocket::Received received) const {
    switch (received) {
        case CommandSocket::Received::Answer:
            return IoStatus::Success();
        case CommandSocket::Received::Silence:
        case CommandSocket::Received::Refused:
            return IoStatus::Failure(NoAnswerReason(m_port));
        case CommandSocket::Received::TooLong:
            return IoStatus::Failure(std::string(kAnswerTooLong));
        case CommandSocket::Received::Failed:
            break;
    }
    return IoStatus::Failure(std::string(kNoSocket));
}

IoStatus RetroArchGame::QueryStatus(GameStatus& status) {
    CommandSocket socket(m_port);
    if (!socket.Send(kStatusRequest)) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    IoStatus received = Reception(socket.Receive(m_answer, kAnswerTime));
    if (!received.ok) {
        return received;
    }
    std::optional<GameStatus> parsed = ParseStatus(m_answer);
    if (!parsed) {
        return IoStatus::Failure(std::string(kUnreadableAnswer));
    }
    status = std::move(*parsed);
    return CheckSameGame(status);
}

IoStatus RetroArchGame::CheckSameGame(const GameStatus& now) const {
    if (!m_connected) {
        return IoStatus::Success();
    }
    if (now.state == GameStatus::State::Contentless || !now.SameGame(m_status)) {
        return IoStatus::Failure(OtherGameReason(m_status.content, now.content));
    }
    return IoStatus::Success();
}

IoStatus RetroArchGame::Connect() {
    GameStatus status;
    IoStatus result = QueryStatus(status);
    if (!result.ok) {
        return result;
    }
    if (status.state == GameStatus::State::Contentless) {
        return IoStatus::Failure(std::string(kNoGame));
    }
    m_status = std::move(status);
    m_connected = true;
    return IoStatus::Success();
}

// RetroArch applies the toggle at its next frame; until then it still reports the
// state before.
IoStatus RetroArchGame::WaitForState(GameStatus::State state, std::string_view failure) {
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    while (true) {
        GameStatus status;
        IoStatus result = QueryStatus(status);
        if (!result.ok) {
            return result;
        }
        m_status.state = status.state;
        if (status.state == state) {
            return IoStatus::Success();
        }
        if (Clock::now() >= deadline) {
            return IoStatus::Failure(std::string(failure));
        }
        std::this_thread::sleep_for(kStatusInterval);
    }
}

// The state that Connect has just been told decides whether to pause.
IoStatus RetroArchGame::Pause() {
    if (m_status.state != GameStatus::State::Playing) {
        return IoStatus::Success();
    }
    CommandSocket socket(m_port);
    if (!socket.Send(kPauseToggle)) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    IoStatus result = WaitForState(GameStatus::State::Paused, kNotPaused);
    m_pausedByEditor = result.ok;
    return result;
}

void RetroArchGame::TakePauseOf(RetroArchGame& earlier) {
    if (earlier.m_port == m_port && earlier.m_pausedByEditor &&
        m_status.SameGame(earlier.m_status)) {
        m_pausedByEditor = true;
        earlier.m_pausedByEditor = false;
    }
}

IoStatus RetroArchGame::Resume() {
    if (!m_pausedByEditor) {
        return IoStatus::Success();
    }
    m_pausedByEditor = false;
    GameStatus status;
    IoStatus result = QueryStatus(status);
    if (!result.ok || status.state != GameStatus::State::Paused) {
        return result;
    }
    CommandSocket socket(m_port);
    if (!socket.Send(kPauseToggle)) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    return WaitForState(GameStatus::State::Playing, kNotResumed);
}

// The requests go out together and the answers are told apart by the address they
// echo: the whole read takes about one frame of RetroArch's, not one a request.
IoStatus RetroArchGame::ReadPieces(std::span<const RamRange> pieces, std::span<uint8_t> ram,
                                   bool askStatus) {
    CommandSocket socket(m_port);
    std::vector<std::string> addresses;
    addresses.reserve(pieces.size());
    for (const RamRange& piece : pieces) {
        addresses.push_back(BusAddressText(kWorkRamBusAddress + piece.address));
    }
    if (askStatus && !socket.Send(kStatusRequest)) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    for (const RamRange& piece : pieces) {
        if (!socket.Send(ReadRequest(kWorkRamBusAddress + piece.address, piece.size))) {
            return IoStatus::Failure(std::string(kNoSocket));
        }
    }
    std::vector<bool> answered(pieces.size(), false);
    bool statusAnswered = !askStatus;
    for (size_t left = pieces.size() + (askStatus ? 1 : 0); left > 0; --left) {
        IoStatus received = Reception(socket.Receive(m_answer, kAnswerTime));
        if (!received.ok) {
            return received;
        }
        if (m_answer.starts_with(kStatusRequest)) {
            std::optional<GameStatus> status = ParseStatus(m_answer);
            if (!status) {
                return IoStatus::Failure(std::string(kUnreadableAnswer));
            }
            if (statusAnswered) {
                return IoStatus::Failure(std::string(kAnsweredTwice));
            }
            statusAnswered = true;
            if (IoStatus same = CheckSameGame(*status); !same.ok) {
                return same;
            }
            continue;
        }
        std::optional<MemoryAnswer> answer = SplitMemoryAnswer(m_answer);
        if (!answer || answer->command != kReadCommand) {
            return IoStatus::Failure(std::string(kUnreadableAnswer));
        }
        auto match = std::find(addresses.begin(), addresses.end(), answer->address);
        if (match == addresses.end()) {
            return IoStatus::Failure(WrongAddressReason(answer->address));
        }
        auto index = static_cast<size_t>(match - addresses.begin());
        if (answered[index]) {
            return IoStatus::Failure(std::string(kAnsweredTwice));
        }
        answered[index] = true;
        if (std::optional<std::string> error = ErrorOf(answer->body)) {
            return IoStatus::Failure(RefusedReason("read", *error));
        }
        IoStatus parsed =
            ParseReadBody(answer->body, ram.subspan(pieces[index].address, pieces[index].size));
        if (!parsed.ok) {
            return parsed;
        }
    }
    return IoStatus::Success();
}

IoStatus RetroArchGame::Read(std::span<const RamRange> ranges, std::span<uint8_t> ram) {
    return ReadPieces(RequestPieces(ranges), ram, true);
}

IoStatus RetroArchGame::WritePiece(const RamRange& piece, std::span<const uint8_t> ram) {
    CommandSocket socket(m_port);
    const uint32_t address = kWorkRamBusAddress + piece.address;
    if (!socket.Send(WriteRequest(address, ram.subspan(piece.address, piece.size)))) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    IoStatus received = Reception(socket.Receive(m_answer, kAnswerTime));
    if (!received.ok) {
        return received;
    }
    std::optional<MemoryAnswer> answer = SplitMemoryAnswer(m_answer);
    if (!answer || answer->command != kWriteCommand) {
        return IoStatus::Failure(std::string(kUnreadableAnswer));
    }
    if (answer->address != BusAddressText(address)) {
        return IoStatus::Failure(WrongAddressReason(answer->address));
    }
    if (std::optional<std::string> error = ErrorOf(answer->body)) {
        return IoStatus::Failure(RefusedReason("write", *error));
    }
    return ParseWriteBody(answer->body, piece.size);
}

// One write at a time, each answered before the next goes out: a failed one ends
// the save with nothing more written.
IoStatus RetroArchGame::Write(std::span<const RamRange> ranges, std::span<const uint8_t> ram) {
    std::vector<RamRange> pieces = RequestPieces(ranges);
    for (const RamRange& piece : pieces) {
        if (IoStatus written = WritePiece(piece, ram); !written.ok) {
            return written;
        }
    }
    // What the game holds now, read into a copy of its own.
    Bytes held(ram.size(), 0);
    if (IoStatus read = ReadPieces(pieces, held, false); !read.ok) {
        return read;
    }
    for (const RamRange& piece : pieces) {
        for (uint32_t address = piece.address; address < piece.address + piece.size; ++address) {
            if (held[address] != ram[address]) {
                return IoStatus::Failure(
                    NotKeptReason(BusAddressText(kWorkRamBusAddress + address)));
            }
        }
    }
    return IoStatus::Success();
}

}  // namespace quorvane
