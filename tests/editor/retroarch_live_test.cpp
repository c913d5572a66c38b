// The game that RetroArch runs, opened, edited and saved as a document, against a
// fake RetroArch on a free loopback port: what it answers, and the hostile answers
// that any local program holding the port could give.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>

#include "document/retroarch/retroarch_reasons.h"
#include "editor/messages.h"
#include "support/editor_fixture.h"
#include "support/fake_retroarch.h"
#include "support/open_through_menu.h"

namespace quorvane::testing {
namespace {

// Offsets into fake.ram, which holds the state's bytes starting at kWorkRamOffset (see SetUp).
// Both fields are two bytes, low byte first, as the save test shows.
constexpr uint32_t kMissiles = 0x15D9 - kWorkRamOffset;
constexpr uint32_t kMaxMissiles = 0x15DB - kWorkRamOffset;
// The window caption's name for the game while it is open live.
const std::string kTitle = "testrom in RetroArch";

using Answers = std::vector<std::string>;

// Requests are lines of text: the command name tells a read from a write.
bool IsRead(const std::string& request) {
    return request.starts_with("READ_CORE_MEMORY");
}
bool IsWrite(const std::string& request) {
    return request.starts_with("WRITE_CORE_MEMORY");
}

class RetroArchLiveTest : public EditorFixture {
  protected:
    void SetUp() override {
        // The editor reaches the fake through its port.
        gui.retroArchPort = fake.Port();
        state = PatternedSaveState(kFullSize);
        // The fake's RAM starts as the work-RAM span of the same patterned state that game.zst
        // holds. The live game and the file therefore show the same values, which the tests
        // compare.
        std::copy_n(state.begin() + kWorkRamOffset, fake.ram.size(), fake.ram.begin());
        files.files["game.zst"] = state;
    }

    void OpenFromRetroArch() { ASSERT_TRUE(model.Click(C("mnuOpenRetroArch"))); }

    Bytes Ram() {
        // The copy is taken while holding the fake's lock, so it does not interleave with the fake
        // answering requests.
        auto lock = fake.Lock();
        return fake.ram;
    }
    // kind is IsRead or IsWrite. The requests are fetched once, then counted.
    size_t Count(bool (*kind)(const std::string&)) {
        Answers requests = fake.Requests();
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), kind));
    }
    size_t Toggles() {
        Answers requests = fake.Requests();
        // Pausing and resuming are the same PAUSE_TOGGLE request, so the count is how many times
        // the editor flipped the game's state.
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), "PAUSE_TOGGLE"));
    }
    void Answer(FakeRetroArch::Answerer answerer) {
        // The answerer is swapped while holding the lock, so no request is answered half by the
        // old and half by the new one.
        auto lock = fake.Lock();
        fake.answer = std::move(answerer);
    }

    FakeRetroArch fake;
    Bytes state;
};

TEST_F(RetroArchLiveTest, ShowsTheRunningGameAsTheSameStateInAFile) {
    OpenFromRetroArch();
    EXPECT_EQ(model.WindowCaption(), kTitle + "-Quorvane Editor");
    // Opening pauses a playing game with exactly one toggle and writes nothing.
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Paused);
    EXPECT_EQ(Toggles(), 1u);
    EXPECT_EQ(Count(IsWrite), 0u);
    for (const std::string& request : fake.Requests()) {
        if (IsRead(request)) {
            // The byte count is the last space-separated field of a read. No single read may ask
            // for more than kMaxRequestBytes.
            EXPECT_LE(std::stoul(request.substr(request.rfind(' ') + 1)), kMaxRequestBytes);
        }
    }

    ScriptedGui fileGui;
    MemoryFileSystem fileSystem;
    fileSystem.files["game.zst"] = state;
    // A second editor loads the same state from a file, for a control-by-control comparison.
    Editor fromFile(fileGui, fileSystem);
    fileGui.ChooseFile("game.zst", "game.zst");
    fromFile.OpenSaveState();
    std::map<std::string, std::string> live = WindowState();
    for (const auto& c : fromFile.Model().Controls()) {
        // File > Open Recent lists the file, and never a game opened from RetroArch.
        if (c->name == "mnuRecent" || c->name == "mnuRecentFile") {
            continue;
        }
        // Each control must match on text, value, enabled, visible and selected tab.
        EXPECT_EQ(live[c->QualifiedName()],
                  c->text + "|" + std::to_string(c->value) + "|" + std::to_string(c->enabled) +
                      "|" + std::to_string(c->visible) + "|" + std::to_string(c->selectedTab))
            << c->QualifiedName();
    }
    // Equal message counts mean neither way of opening reported anything the other did not. The
    // wait cursor must be off again afterwards.
    ASSERT_EQ(gui.messages.size(), fileGui.messages.size());
    EXPECT_FALSE(gui.waitCursor);
}

TEST_F(RetroArchLiveTest, SaveWritesOnlyTheBytesItChangesAndChecksThem) {
    OpenFromRetroArch();
    const Bytes before = Ram();
    Type("txtMissiles", "77");
    Type("txtMaxMissiles", "300");
    Save();
    ASSERT_FALSE(gui.messages.empty());
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    EXPECT_EQ(gui.messages.back().text, "The file has been saved successfully.");

    // 77 = 0x4D; 300 = 0x012C: the high byte of Missiles was 0 already.
    Bytes expected = before;
    // Values are written low byte first: 300 = 0x012C gives 0x2C at the field and 0x01 one byte
    // on.
    expected[kMissiles] = 0x4D;
    expected[kMaxMissiles] = 0x2C;
    expected[kMaxMissiles + 1] = 0x01;
    // Differences lists changed offsets. Comparing those lists first reports only the bytes that
    // went astray, before the whole RAM is compared.
    EXPECT_EQ(Differences(before, Ram()), Differences(before, expected));
    EXPECT_EQ(Ram(), expected);

    // The exact form: a lowercase hex address, then each byte as two uppercase hex digits.
    const std::regex exact("WRITE_CORE_MEMORY [0-9a-f]+( [0-9A-F]{2})+");
    Answers writes;
    for (const std::string& request : fake.Requests()) {
        if (IsWrite(request)) {
            EXPECT_TRUE(std::regex_match(request, exact)) << request;
            writes.push_back(request);
        }
    }
    // One write per run of changed bytes: Missiles' low byte alone, its high byte being unchanged,
    // then both bytes of MaxMissiles.
    EXPECT_EQ(writes, (Answers{"WRITE_CORE_MEMORY 7e09c6 4D", "WRITE_CORE_MEMORY 7e09c8 2C 01"}));
    // Read back after the writes.
    Answers requests = fake.Requests();
    // lastWrite is a reverse iterator at the last write, so [rbegin, lastWrite) holds the requests
    // sent after it. A one-byte read at the Missiles address must be among them.
    auto lastWrite = std::find(requests.rbegin(), requests.rend(), writes.back());
    EXPECT_NE(std::find(requests.rbegin(), lastWrite, "READ_CORE_MEMORY 7e09c6 1"), lastWrite);
    // Saving leaves the game paused. Only letting go of it resumes it.
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Paused);

    // The same edit in the file changes the same bytes.
    Open("game.zst");
    Type("txtMissiles", "77");
    Type("txtMaxMissiles", "300");
    Save();
    std::vector<size_t> inFile = Differences(state, files.files["game.zst"]);
    for (size_t& offset : inFile) {
        // Moving file offsets back by kWorkRamOffset puts them on the live RAM's offsets, so both
        // edits must touch the same bytes.
        offset -= kWorkRamOffset;
    }
    EXPECT_EQ(inFile, Differences(before, expected));
}

TEST_F(RetroArchLiveTest, AGameThatChangedSinceItWasReadIsOverwrittenOnlyOnTheUsersWord) {
    OpenFromRetroArch();
    Type("txtMissiles", "77");
    {
        auto lock = fake.Lock();
        // Another program changes MaxMissiles after the editor has read it.
        fake.ram[kMaxMissiles] = 99;
    }
    // The first queued answer goes to the first question Save asks. The second goes to the
    // conflict question, checked as messages[1].
    gui.Answer(MessageResult::Yes);
    gui.Answer(MessageResult::No);
    ASSERT_TRUE(model.Click(C("mnuSave")));
    ASSERT_EQ(gui.messages.size(), 2u);
    EXPECT_EQ(gui.messages[1].text,
              kTitle +
                  " has been changed by another program since it was opened.\rSave your changes "
                  "over it anyway?");
    // A No to the conflict writes nothing and keeps the edit in the window.
    EXPECT_EQ(Count(IsWrite), 0u);
    EXPECT_EQ(C("txtMissiles").text, "77");

    gui.Answer(MessageResult::Yes);
    // Answered Yes twice, the save goes ahead over the changed game.
    gui.Answer(MessageResult::Yes);
    ASSERT_TRUE(model.Click(C("mnuSave")));
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    EXPECT_EQ(Ram()[kMissiles], 0x4D);
}

struct LetGo {
    // Names the case in the trace. act ends the editor's hold on the live game.
    const char* how;
    void (*act)(RetroArchLiveTest&, ScriptedGui&, ControlModel&);
};

TEST_F(RetroArchLiveTest, TheGameRunsAgainWhenTheEditorLetsGo) {
    const LetGo ways[] = {
        {"Exit",
         [](RetroArchLiveTest&, ScriptedGui& g, ControlModel& m) {
             // The No declines saving before the window ends.
             g.Answer(MessageResult::No);
             EXPECT_TRUE(m.Click(m.Get("mnuExit")));
             EXPECT_TRUE(g.ended);
         }},
        {"closing the window",
         [](RetroArchLiveTest&, ScriptedGui& g, ControlModel& m) {
             g.Answer(MessageResult::No);
             EXPECT_TRUE(m.RequestClose());
         }},
        {"opening a file",
         [](RetroArchLiveTest&, ScriptedGui& g, ControlModel& m) {
             // The No declines saving the live game before the file replaces it.
             g.Answer(MessageResult::No);
             EXPECT_TRUE(testing::OpenThroughMenu(g, m, "game.zst"));
             EXPECT_EQ(m.WindowCaption(), "game.zst-Quorvane Editor");
         }},
    };
    for (const LetGo& way : ways) {
        SCOPED_TRACE(way.how);
        {
            auto lock = fake.Lock();
            // Each round resets the fake to a playing game with no requests. Toggles then counts
            // this round's alone: one at the open, one at letting go.
            fake.state = FakeRetroArch::State::Playing;
            fake.requests.clear();
        }
        // Reset because Exit sets it.
        gui.ended = false;
        // A fresh editor for each way, on the shared gui and files.
        Editor editor2(gui, files);
        ASSERT_TRUE(editor2.Model().Click(editor2.Model().Get("mnuOpenRetroArch")));
        ASSERT_EQ(fake.CurrentState(), FakeRetroArch::State::Paused);
        way.act(*this, gui, editor2.Model());
        EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Playing);
        EXPECT_EQ(Toggles(), 2u);
    }
}

TEST_F(RetroArchLiveTest, CancellingTheCloseKeepsTheGamePaused) {
    OpenFromRetroArch();
    // Cancel answers the close's save question: the window stays and the game is not resumed.
    gui.Answer(MessageResult::Cancel);
    EXPECT_FALSE(model.RequestClose());
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Paused);
    EXPECT_EQ(Toggles(), 1u);
}

TEST_F(RetroArchLiveTest, AGameTheEditorDidNotPauseIsLeftAsItIs) {
    {
        auto lock = fake.Lock();
        // Already paused before the open. The editor made no pause, so it toggles neither at the
        // open nor at the close.
        fake.state = FakeRetroArch::State::Paused;
    }
    OpenFromRetroArch();
    gui.Answer(MessageResult::No);
    EXPECT_TRUE(model.RequestClose());
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Paused);
    EXPECT_EQ(Toggles(), 0u);
}

TEST_F(RetroArchLiveTest, AGameThePlayerLetRunIsNotPausedAgain) {
    OpenFromRetroArch();
    {
        auto lock = fake.Lock();
        // The player resumes the game while the editor holds it. At the close the editor finds it
        // playing and sends no toggle.
        fake.state = FakeRetroArch::State::Playing;
    }
    gui.Answer(MessageResult::No);
    EXPECT_TRUE(model.RequestClose());
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Playing);
    EXPECT_EQ(Toggles(), 1u);
}

TEST_F(RetroArchLiveTest, OpeningTheSameGameAgainKeepsItsPauseToLetGoOnce) {
    OpenFromRetroArch();
    // Declines saving the first open before the same game is opened again.
    gui.Answer(MessageResult::No);
    OpenFromRetroArch();
    // The second open sends no toggle: the game is still paused by the first.
    EXPECT_EQ(Toggles(), 1u);
    gui.Answer(MessageResult::No);
    EXPECT_TRUE(model.RequestClose());
    // One toggle at the close resumes the game, though it was opened twice.
    EXPECT_EQ(fake.CurrentState(), FakeRetroArch::State::Playing);
    EXPECT_EQ(Toggles(), 2u);
}

// A hostile or broken answer to an open: what the server does, and the reason that
// the message gives.
struct HostileOpen {
    const char* name;
    // Run while holding the server's lock, before the open from RetroArch.
    void (*arrange)(FakeRetroArch&);
    // Takes the port because some reasons, such as NoAnswerReason's, name it.
    std::string (*reason)(uint16_t port);
    // Whether the game runs afterwards: the editor let go of a pause it made.
    bool runs;
};

std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = text;
    // Only the first occurrence is replaced. A text without it comes back unchanged.
    if (size_t at = result.find(from); at != std::string::npos) {
        result.replace(at, from.size(), to);
    }
    return result;
}

const HostileOpen kHostileOpens[] = {
    {"silence", [](FakeRetroArch& f) { f.answer = [](auto&, auto&) { return Answers{}; }; },
     [](uint16_t port) { return NoAnswerReason(port); }, true},
    {"nobody at the port", [](FakeRetroArch& f) { f.Stop(); },
     [](uint16_t port) { return NoAnswerReason(port); }, true},
    {"no game", [](FakeRetroArch& f) { f.state = FakeRetroArch::State::Contentless; },
     [](uint16_t) { return std::string(kNoGame); }, false},
    {"status that does not parse",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // Only GET_STATUS is answered with this line that does not parse. Every other request
             // gets its real answer.
             return Answers{request == "GET_STATUS" ? "GET_STATUS PLAYING testrom\n" : answer};
         };
     },
     [](uint16_t) { return std::string(kUnreadableAnswer); }, true},
    {"the pause never takes", [](FakeRetroArch& f) { f.ignoreToggles = true; },
     [](uint16_t) { return std::string(kNotPaused); }, true},
    {"wrong address echoed",
     [](FakeRetroArch& f) {
         f.answer = [](auto&, auto& answer) {
             // The address echoed in each read is moved from 7e to 7f, and the reason names the
             // address as echoed.
             return Answers{Replace(answer, "READ_CORE_MEMORY 7e", "READ_CORE_MEMORY 7f")};
         };
     },
     [](uint16_t) { return WrongAddressReason("7f079f"); }, true},
    {"fewer bytes",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // Each byte is " XX" and the answer ends in "\n". Cutting four characters drops the
             // last byte and the line feed, then the line feed is put back: one byte fewer than
             // asked.
             return Answers{IsRead(request) ? answer.substr(0, answer.size() - 4) + "\n" : answer};
         };
     },
     [](uint16_t) { return std::string("RetroArch sent "); }, true},
    {"more bytes",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // Drops the line feed and appends " 00\n": one byte more than asked.
             return Answers{IsRead(request) ? answer.substr(0, answer.size() - 1) + " 00\n"
                                            : answer};
         };
     },
     [](uint16_t) { return std::string("RetroArch sent "); }, true},
    {"garbage",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // The explicit length 11 keeps the embedded NUL in the answer.
             return Answers{IsRead(request) ? std::string("\x01\xFFgarbage\0\n", 11) : answer};
         };
     },
     [](uint16_t) { return std::string(kUnreadableAnswer); }, true},
    {"no line feed",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // Drops the final line feed, so the answer never ends as a line.
             return Answers{IsRead(request) ? answer.substr(0, answer.size() - 1) : answer};
         };
     },
     [](uint16_t) { return std::string(kUnreadableAnswer); }, true},
    {"a second answer",
     [](FakeRetroArch& f) {
         f.answer = [](auto&, auto& answer) {
             // An empty answer stays no answer. Any other is sent twice.
             return answer.empty() ? Answers{} : Answers{answer, answer};
         };
     },
     [](uint16_t) { return std::string(kAnsweredTwice); }, true},
    {"an error answer",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // The first 24 characters are the command, a space, the six-digit address and a
             // space. An error code and text follow. "no memory map defined" gets its own
             // explanation (below), while other text is quoted (next case).
             return Answers{IsRead(request) ? answer.substr(0, 24) + "-1 no memory map defined\n"
                                            : answer};
         };
     },
     [](uint16_t) {
         return std::string(
             "The core that runs the game in RetroArch lets no program read or change the "
             "game's memory (RetroArch answered: no memory map defined).\rSave a state in "
             "RetroArch instead, then open that file with File \u203A Open.");
     },
     true},
    {"an error answer of its own",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             return Answers{IsRead(request)
                                ? answer.substr(0, 24) + "-1 no descriptor for address\n"
                                : answer};
         };
     },
     [](uint16_t) {
         return std::string(
             "RetroArch could not read the game's memory: no descriptor for address.");
     },
     true},
    {"an answer longer than any",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // 4000 extra characters make the answer longer than any real read's.
             return Answers{IsRead(request) ? answer + std::string(4000, 'A') : answer};
         };
     },
     [](uint16_t) { return std::string(kAnswerTooLong); }, true},
};

TEST_F(RetroArchLiveTest, HostileAnswersToAnOpenLeaveTheWindowAsItWas) {
    for (const HostileOpen& hostile : kHostileOpens) {
        SCOPED_TRACE(hostile.name);
        FakeRetroArch server;
        // Each case gets its own server, with the same RAM, so no arrangement leaks into the next.
        std::copy(fake.ram.begin(), fake.ram.end(), server.ram.begin());
        ScriptedGui hostileGui;
        hostileGui.retroArchPort = server.Port();
        MemoryFileSystem fileSystem;
        fileSystem.files["game.zst"] = state;
        Editor hostileEditor(hostileGui, fileSystem);
        ControlModel& m = hostileEditor.Model();
        // A file is loaded first, so the failed open has a window to leave as it was.
        ASSERT_TRUE(testing::OpenThroughMenu(hostileGui, m, "game.zst"));
        std::map<std::string, std::string> before;
        for (const auto& c : m.Controls()) {
            before[c->QualifiedName()] = c->text + "|" + std::to_string(c->value);
        }
        {
            auto lock = server.Lock();
            hostile.arrange(server);
        }
        // Cleared so that messages[0] is the save question answered No, and the error is
        // messages[1].
        hostileGui.messages.clear();
        hostileGui.Answer(MessageResult::No);
        ASSERT_TRUE(m.Click(m.Get("mnuOpenRetroArch")));

        ASSERT_EQ(hostileGui.messages.size(), 2u);
        const ScriptedGui::Message& message = hostileGui.messages[1];
        EXPECT_EQ(message.title, "Open from RetroArch");
        EXPECT_EQ(message.icon, MessageIcon::Critical);
        std::string reason = hostile.reason(server.Port());
        // A count that differs names both counts, which depend on the request.
        if (reason == "RetroArch sent ") {
            EXPECT_TRUE(message.text.starts_with(reason)) << message.text;
            EXPECT_TRUE(message.text.ends_with(" were asked for.")) << message.text;
        } else {
            EXPECT_EQ(message.text, reason);
        }
        EXPECT_EQ(m.WindowCaption(), "game.zst-Quorvane Editor");
        EXPECT_EQ(hostileEditor.File().Path(), "game.zst");
        EXPECT_FALSE(hostileEditor.File().IsLive());
        for (const auto& c : m.Controls()) {
            EXPECT_EQ(before[c->QualifiedName()], c->text + "|" + std::to_string(c->value))
                << c->QualifiedName();
        }
        EXPECT_FALSE(hostileGui.waitCursor);
        if (hostile.runs) {
            std::vector<std::string> requests = server.Requests();
            EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), IsWrite));
            // A stopped server has no requests. Where the editor did reach a game with content, it
            // must have let the game run again.
            if (!requests.empty() && server.state != FakeRetroArch::State::Contentless) {
                EXPECT_EQ(server.CurrentState(), FakeRetroArch::State::Playing);
            }
        }
    }
}

// Runs background work on this thread, as the scripted GUI does, and tells when.
class BackgroundGui : public ScriptedGui {
  public:
    void RunInBackground(const std::string& what, const std::function<void()>& work) override {
        // Runs the work at once, on this thread, and sets away only while it runs. The answerer
        // below can then tell waits done away from the window.
        calls.push_back("background:" + what);
        away = true;
        work();
        away = false;
    }
    // Atomic because the fake's answerer reads it while serving.
    std::atomic<bool> away{false};
};

TEST_F(RetroArchLiveTest, EveryWaitForRetroArchIsAwayFromTheWindow) {
    BackgroundGui background;
    background.retroArchPort = fake.Port();
    std::atomic<int> onWindowThread{0};
    // Counts every request answered while away is false, that is, sent from the window's own code.
    // The answer is passed on unchanged.
    Answer([&](auto&, auto& answer) {
        if (!background.away) {
            ++onWindowThread;
        }
        return answer.empty() ? Answers{} : Answers{answer};
    });
    Editor live(background, files);
    ControlModel& m = live.Model();
    ASSERT_TRUE(m.Click(m.Get("mnuOpenRetroArch")));
    m.SetText(m.Get("txtMissiles"), "77");
    // Yes answers the save question, and the No after it answers the close's question.
    background.Answer(MessageResult::Yes);
    ASSERT_TRUE(m.Click(m.Get("mnuSave")));
    background.Answer(MessageResult::No);
    ASSERT_TRUE(m.RequestClose());
    ASSERT_EQ(background.messages.size(), 3u);
    EXPECT_EQ(background.messages[1].title, "Save Complete");
    // More than five requests, so the zero below covers real traffic.
    EXPECT_GT(fake.Requests().size(), 5u);
    EXPECT_EQ(onWindowThread, 0);
    // Exactly four waits run in the background across the open, the save and the close.
    EXPECT_EQ(std::count(background.calls.begin(), background.calls.end(),
                         "background:Waiting for RetroArch to answer"),
              4);
}

// A hostile or broken answer to a save, after a good open.
struct HostileSave {
    const char* name;
    void (*arrange)(FakeRetroArch&);
    // Shown after the general failure line, separated by "\r".
    std::string reason;
    // Write requests: the save's, then those that put back what it wrote.
    size_t writes;
};

// The first four cases change the game's identity. The save then writes nothing.
const HostileSave kHostileSaves[] = {
    {"another game now", [](FakeRetroArch& f) { f.content = "other"; },
     "RetroArch no longer runs testrom: it runs other now.", 0},
    {"no game now", [](FakeRetroArch& f) { f.state = FakeRetroArch::State::Contentless; },
     "RetroArch no longer runs testrom.", 0},
    {"another game of the same name now", [](FakeRetroArch& f) { f.crc32 = "0badf00d"; },
     "RetroArch no longer runs the testrom that was opened (crc32 37db85b5): it runs another "
     "game of the same name now (crc32 0badf00d).",
     0},
    {"the same game in another core now", [](FakeRetroArch& f) { f.system = "snes9x"; },
     "RetroArch runs testrom in another core now: snes9x, where it was opened in bsnes-mercury.",
     0},
    // The write goes back as it went out: answered short again, it may have stayed.
    {"a write counted short",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // A write's echo ends with the count written. " 1\n" becomes " 0\n", so the one-byte
             // write at 7e09c6 is counted short. The put-back is answered short too, making two
             // writes.
             return Answers{IsWrite(request) ? Replace(answer, " 1\n", " 0\n") : answer};
         };
     },
     "RetroArch wrote 0 bytes into the game's memory where 1 were sent.\rPart of the save may "
     "have stayed in the game: the editor could not put back the bytes it had written at 7e09c6.",
     2},
    {"a write refused",
     [](FakeRetroArch& f) {
         f.answer = [](auto& request, auto& answer) {
             // The same shape with an error text: the write and its put-back are both refused.
             return Answers{IsWrite(request)
                                ? Replace(answer, " 1\n", " -1 descriptor data is readonly\n")
                                : answer};
         };
     },
     "RetroArch could not write the game's memory: descriptor data is readonly.\rPart of the "
     "save may have stayed in the game: the editor could not put back the bytes it had written "
     "at 7e09c6.",
     2},
    {"a write that does not stay", [](FakeRetroArch& f) { f.ignoreWrites = true; },
     "The game's memory at address 7e09c6 does not hold what the editor wrote there.\rNothing "
     "of the save stayed in the game: the editor put back the bytes it had written there and "
     "read them back.",
     4},
};

TEST_F(RetroArchLiveTest, HostileAnswersToASaveSayWhyAndPutBackWhatWasWritten) {
    for (const HostileSave& hostile : kHostileSaves) {
        SCOPED_TRACE(hostile.name);
        FakeRetroArch server;
        std::copy(fake.ram.begin(), fake.ram.end(), server.ram.begin());
        ScriptedGui hostileGui;
        hostileGui.retroArchPort = server.Port();
        MemoryFileSystem fileSystem;
        Editor hostileEditor(hostileGui, fileSystem);
        ControlModel& m = hostileEditor.Model();
        ASSERT_TRUE(m.Click(m.Get("mnuOpenRetroArch")));
        ASSERT_TRUE(hostileGui.messages.empty());
        Control& missiles = m.Get("txtMissiles");
        Reveal(missiles);
        m.SetText(missiles, "77");
        m.SetText(m.Get("txtMaxMissiles"), "300");
        {
            auto lock = server.Lock();
            // Requests are cleared after the open, so only the save's writes are counted.
            server.requests.clear();
            hostile.arrange(server);
        }
        // Yes answers the save question.
        hostileGui.Answer(MessageResult::Yes);
        ASSERT_TRUE(m.Click(m.Get("mnuSave")));
        ASSERT_FALSE(hostileGui.messages.empty());
        EXPECT_EQ(hostileGui.messages.back().title, "Saving was not Successful");
        EXPECT_EQ(hostileGui.messages.back().text,
                  "The file couldn't be saved successfully.\r" + hostile.reason);
        std::vector<std::string> requests = server.Requests();
        EXPECT_EQ(static_cast<size_t>(std::count_if(requests.begin(), requests.end(), IsWrite)),
                  hostile.writes);
        // A failed save keeps the edit in the window, and the game stays open live.
        EXPECT_EQ(missiles.text, "77");
        EXPECT_EQ(m.WindowCaption(), kTitle + "-Quorvane Editor");
    }
}

TEST_F(RetroArchLiveTest, ARetroArchThatWentAwayIsNamedAtTheNextSave) {
    OpenFromRetroArch();
    Type("txtMissiles", "77");
    // The fake stops after the open, so the save finds nobody at the port.
    fake.Stop();
    Save();
    EXPECT_EQ(gui.messages.back().text,
              "The file couldn't be saved successfully.\r" + NoAnswerReason(fake.Port()));
    EXPECT_EQ(C("txtMissiles").text, "77");
    // The window still closes, the game being gone.
    gui.Answer(MessageResult::No);
    // The No declines saving, and the close succeeds though RetroArch is gone.
    EXPECT_TRUE(model.RequestClose());
}

}  // namespace
}  // namespace quorvane::testing
