#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/retroarch/command_socket.h"
#include "document/retroarch/network_commands.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The game that RetroArch runs, reached through its network commands on 127.0.0.1
// alone: the work RAM of a document opened from RetroArch. Every wait for an answer
// lasts at most a second, and every failure says why in words for the user.
class RetroArchGame : public WorkRamSource {
  public:
    static constexpr std::chrono::milliseconds kAnswerTime{1000};

    explicit RetroArchGame(uint16_t port);

    uint16_t Port() const { return m_port; }

    // Asks RetroArch which game it runs; fails when it does not answer or runs none.
    IoStatus Connect();
    const GameStatus& Status() const { return m_status; }

    // Pauses the game if it runs, and waits until RetroArch says that it is paused.
    IoStatus Pause();
    // Whether the editor paused the game and has not let it run since.
    bool PausedByEditor() const { return m_pausedByEditor; }
    // The pause that an earlier link to the same game made becomes this one's.
    void TakePauseOf(RetroArchGame& earlier);
    // Lets the game run again if the editor paused it and it is paused still; a game
    // that the player let run meanwhile is left running.
    IoStatus Resume();

    // Each read also asks which game runs: bytes of another game are never taken.
    IoStatus Read(std::span<const RamRange> ranges, std::span<uint8_t> ram) override;
    IoStatus Write(std::span<const RamRange> ranges, std::span<const uint8_t> ram) override;

  private:
    IoStatus QueryStatus(GameStatus& status);
    IoStatus CheckSameGame(const GameStatus& now) const;
    IoStatus WaitForState(GameStatus::State state, std::string_view failure);
    IoStatus ReadPieces(std::span<const RamRange> pieces, std::span<uint8_t> ram, bool askStatus);
    IoStatus WritePiece(const RamRange& piece, std::span<const uint8_t> ram);
    IoStatus Reception(CommandSocket::Received received) const;

    uint16_t m_port;
    GameStatus m_status;
    bool m_connected = false;
    bool m_pausedByEditor = false;
    std::string m_answer;
};

// The ranges cut into pieces of at most kMaxRequestBytes, in order.
std::vector<RamRange> RequestPieces(std::span<const RamRange> ranges);

}  // namespace quorvane
