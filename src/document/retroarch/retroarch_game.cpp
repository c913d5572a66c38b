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
    return Observe(status);
}

// A game seen running is no longer paused by the editor, though paused again later.
IoStatus RetroArchGame::Observe(const GameStatus& now) {
    if (!m_connected) {
        return IoStatus::Success();
    }
    if (now.state == GameStatus::State::Contentless || !now.SameGame(m_status)) {
        return IoStatus::Failure(OtherGameReason(m_status, now));
    }
    m_status.state = now.state;
    if (now.state == GameStatus::State::Playing) {
        m_pausedByEditor = false;
    }
    return IoStatus::Success();
}

IoStatus RetroArchGame::AskWhichGame() {
    GameStatus status;
    return QueryStatus(status);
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
        m_status.state == GameStatus::State::Paused && m_status.SameGame(earlier.m_status)) {
        m_pausedByEditor = true;
        m_seenPieces = std::move(earlier.m_seenPieces);
        m_seen = std::move(earlier.m_seen);
        earlier.m_pausedByEditor = false;
    }
}

// RetroArch's status says only whether the game runs now: a resume and a pause both
// between two questions leave no trace there. The fields' bytes do, in a game that
// changes them as it runs, so they are read once more before the game is let go.
IoStatus RetroArchGame::Resume() {
    if (!m_pausedByEditor) {
        return IoStatus::Success();
    }
    IoStatus result;
    if (m_seenPieces.empty()) {
        result = AskWhichGame();
    } else {
        Bytes now(m_seen.size(), 0);
        result = ReadPieces(m_seenPieces, now, true);
        if (result.ok && ChangedSinceSeen(m_seenPieces, now)) {
            m_pausedByEditor = false;
        }
    }
    const bool ours = m_pausedByEditor && m_status.state == GameStatus::State::Paused;
    m_pausedByEditor = false;
    if (!result.ok || !ours) {
        return result;
    }
    CommandSocket socket(m_port);
    if (!socket.Send(kPauseToggle)) {
        return IoStatus::Failure(std::string(kNoSocket));
    }
    return WaitForState(GameStatus::State::Playing, kNotResumed);
}

bool RetroArchGame::ChangedSinceSeen(std::span<const RamRange> pieces,
                                     std::span<const uint8_t> ram) const {
    if (!std::equal(pieces.begin(), pieces.end(), m_seenPieces.begin(), m_seenPieces.end())) {
        return false;
    }
    for (const RamRange& piece : pieces) {
        if (!std::equal(ram.begin() + piece.address, ram.begin() + piece.address + piece.size,
                        m_seen.begin() + piece.address)) {
            return true;
        }
    }
    return false;
}

void RetroArchGame::Remember(std::span<const RamRange> pieces, std::span<const uint8_t> ram) {
    if (m_seen.size() != ram.size()) {
        return;
    }
    for (const RamRange& piece : pieces) {
        std::copy_n(ram.begin() + piece.address, piece.size, m_seen.begin() + piece.address);
    }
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
            if (IoStatus same = Observe(*status); !same.ok) {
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
    std::vector<RamRange> pieces = RequestPieces(ranges);
    IoStatus status = ReadPieces(pieces, ram, true);
    if (!status.ok) {
        return status;
    }
    if (ChangedSinceSeen(pieces, ram)) {
        m_pausedByEditor = false;
    }
    m_seenPieces = std::move(pieces);
    m_seen.assign(ram.begin(), ram.end());
    return status;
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

// One write at a time, each answered before the next goes out, and each only while
// RetroArch says that it runs the game opened: a failed one ends the save with
// nothing more written, and what was written is put back. RetroArch's port has no
// transaction: between its answer to the question and its handling of the write, a
// frame of its own at most, it may load another game; the question after the
// read-back then sees it.
IoStatus RetroArchGame::Write(std::span<const RamRange> ranges, std::span<const uint8_t> ram,
                              std::span<const uint8_t> before, std::vector<RamRange>& unsettled) {
    std::vector<RamRange> pieces = RequestPieces(ranges);
    size_t sent = 0;
    IoStatus status = WriteChecked(pieces, ram, sent);
    if (status.ok) {
        Remember(pieces, ram);
        return status;
    }
    if (sent == 0) {
        return status;
    }
    std::span<const RamRange> written(pieces.data(), sent);
    return IoStatus::Failure(status.reason + "\r" +
                             PutBack(written, before, status.reason, unsettled));
}

IoStatus RetroArchGame::WriteChecked(std::span<const RamRange> pieces, std::span<const uint8_t> ram,
                                     size_t& sent) {
    for (const RamRange& piece : pieces) {
        if (IoStatus same = AskWhichGame(); !same.ok) {
            return same;
        }
        ++sent;
        if (IoStatus written = WritePiece(piece, ram); !written.ok) {
            return written;
        }
    }
    return ReadBack(pieces, ram);
}

// What the game holds now, read into a copy of its own, and only then compared: a
// game switched meanwhile is named as such.
IoStatus RetroArchGame::ReadBack(std::span<const RamRange> pieces, std::span<const uint8_t> ram) {
    Bytes held(ram.size(), 0);
    if (IoStatus read = ReadPieces(pieces, held, false); !read.ok) {
        return read;
    }
    if (IoStatus same = AskWhichGame(); !same.ok) {
        return same;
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

namespace {

std::string PlaceText(const RamRange& piece) {
    std::string text = BusAddressText(kWorkRamBusAddress + piece.address);
    if (piece.size > 1) {
        text += " to " + BusAddressText(kWorkRamBusAddress + piece.address + piece.size - 1);
    }
    return text;
}

// "a", "a and b", "a, b and c".
std::string PlacesText(std::span<const RamRange> pieces) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            text += i + 1 == pieces.size() ? " and " : ", ";
        }
        text += PlaceText(pieces[i]);
    }
    return text;
}

}  // namespace

// Each piece goes back under the same checks as the save's own writes; a piece whose
// write fails does not stop the others, and only what the read-back shows counts as
// put back.
std::string RetroArchGame::PutBack(std::span<const RamRange> written,
                                   std::span<const uint8_t> before, const std::string& failure,
                                   std::vector<RamRange>& unsettled) {
    std::vector<RamRange> answered;
    std::vector<RamRange> doubtful;
    std::string why;
    IoStatus same = IoStatus::Success();
    for (const RamRange& piece : written) {
        if (same.ok) {
            same = AskWhichGame();
        }
        IoStatus status = same.ok ? WritePiece(piece, before) : same;
        if (status.ok) {
            answered.push_back(piece);
        } else {
            doubtful.push_back(piece);
            if (why.empty()) {
                why = status.reason;
            }
        }
    }
    std::vector<RamRange> putBack;
    if (!answered.empty()) {
        Bytes held(before.size(), 0);
        IoStatus read = ReadPieces(answered, held, false);
        if (read.ok) {
            read = AskWhichGame();
        }
        for (const RamRange& piece : answered) {
            const bool back = read.ok && std::equal(held.begin() + piece.address,
                                                    held.begin() + piece.address + piece.size,
                                                    before.begin() + piece.address);
            (back ? putBack : doubtful).push_back(piece);
        }
        if (!read.ok && why.empty()) {
            why = read.reason;
        }
    }
    Remember(putBack, before);
    if (doubtful.empty()) {
        return std::string(kAllPutBack);
    }
    // What the game holds there is known no more.
    m_seenPieces.clear();
    std::sort(doubtful.begin(), doubtful.end(),
              [](const RamRange& a, const RamRange& b) { return a.address < b.address; });
    unsettled = doubtful;
    std::string text = NotPutBackReason(PlacesText(doubtful), PlacesText(putBack));
    if (!why.empty() && why != failure) {
        text += "\r" + why;
    }
    return text;
}

}  // namespace quorvane
