#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/retroarch/command_socket.h"
#include "document/retroarch/network_commands.h"
#include "document/running_game.h"

namespace quorvane {

// The game that RetroArch runs, reached through its network commands on 127.0.0.1
// alone: the work RAM of a document opened from RetroArch. Every wait for an answer
// lasts at most a second, and every failure says why in words for the user.
class RetroArchGame : public RunningGame {
  public:
    static constexpr std::chrono::milliseconds kAnswerTime{1000};

    explicit RetroArchGame(uint16_t port);

    uint16_t Port() const { return m_port; }

    // Asks RetroArch which game it runs; fails when it does not answer or runs none.
    IoStatus Connect();
    const GameStatus& Status() const { return m_status; }

    // Pauses the game if it runs, and waits until RetroArch says that it is paused.
    IoStatus Pause();
    // Whether the editor paused the game and nobody let it run since, as far as the
    // editor could see: every status RetroArch gave since the pause said paused, and
    // the fields' bytes never changed but by the editor's own writes.
    bool PausedByEditor() const { return m_pausedByEditor; }
    // The pause that an earlier link to the same game made becomes this one's, while
    // the game is still paused.
    void TakePauseOf(RetroArchGame& earlier);
    // Lets the game run again if its pause is still the editor's and it is paused
    // still; any other game is left as it is.
    IoStatus Resume();

    // Each read also asks which game runs: bytes of another game are never taken.
    IoStatus Read(std::span<const RamRange> ranges, std::span<uint8_t> ram) override;
    // Asks which game runs before each write request and after the read-back.
    IoStatus Write(std::span<const RamRange> ranges, std::span<const uint8_t> ram,
                   std::span<const uint8_t> before, std::vector<RamRange>& unsettled) override;

  private:
    IoStatus QueryStatus(GameStatus& status);
    // Fails unless the status is the game opened's; takes note of its state.
    IoStatus Observe(const GameStatus& now);
    IoStatus AskWhichGame();
    IoStatus WaitForState(GameStatus::State state, std::string_view failure);
    IoStatus ReadPieces(std::span<const RamRange> pieces, std::span<uint8_t> ram, bool askStatus);
    IoStatus WritePiece(const RamRange& piece, std::span<const uint8_t> ram);
    // The pieces of `ram` written one by one, then read back; `sent` counts the
    // write requests that went out.
    IoStatus WriteChecked(std::span<const RamRange> pieces, std::span<const uint8_t> ram,
                          size_t& sent);
    IoStatus ReadBack(std::span<const RamRange> pieces, std::span<const uint8_t> ram);
    // What a failed write's undo achieved, in words for the user.
    std::string PutBack(std::span<const RamRange> written, std::span<const uint8_t> before,
                        const std::string& failure, std::vector<RamRange>& unsettled);
    IoStatus Reception(CommandSocket::Received received) const;
    bool ChangedSinceSeen(std::span<const RamRange> pieces, std::span<const uint8_t> ram) const;
    void Remember(std::span<const RamRange> pieces, std::span<const uint8_t> ram);

    uint16_t m_port;
    GameStatus m_status;
    bool m_connected = false;
    bool m_pausedByEditor = false;
    std::string m_answer;
    // The work RAM as the editor last knew the game to hold it, in the pieces of the
    // last read: a paused game runs no frame, so bytes that changed since mean that
    // it ran or that someone else wrote them.
    std::vector<RamRange> m_seenPieces;
    Bytes m_seen;
};

// The ranges cut into pieces of at most kMaxRequestBytes, in order.
std::vector<RamRange> RequestPieces(std::span<const RamRange> ranges);

}  // namespace quorvane
