// Files of tens of thousands of gzip members and RZIP chunks, opened again and again
// with the work on a thread of its own, as in the window: built with the sanitizers,
// a fault in reading them (memory misused, a race with the window's thread) shows
// as a report or an abort here. A few seconds in the ordinary suite.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "support/scripted_gui.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

constexpr int kRounds = 15;
constexpr size_t kMembers = 50000;

Bytes Freeze() {
    return testing::FreezeFile(testing::PatternedBytes(testing::kRamSize));
}

// A gzip member that stores `data` as it is, in one stored block: quick to make by
// the ten thousand.
Bytes StoredMember(std::span<const uint8_t> data) {
    Bytes member = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 1};
    testing::AppendLittle(member, data.size(), 2);
    testing::AppendLittle(member, ~data.size() & 0xFFFF, 2);
    member.insert(member.end(), data.begin(), data.end());
    testing::AppendLittle(member, crc32(0, data.data(), static_cast<uInt>(data.size())), 4);
    testing::AppendLittle(member, data.size(), 4);
    return member;
}

// The state in members of random sizes from 0 to 3 bytes and a last one with the rest,
// each compressed alone: a different layout each round. `starts` gets where each
// member starts.
Bytes MembersOfRandomSizes(const Bytes& content, std::mt19937& random,
                           std::vector<size_t>& starts) {
    std::uniform_int_distribution<size_t> size(0, 3);
    Bytes file;
    size_t at = 0;
    starts.clear();
    for (size_t member = 0; member < kMembers && at < content.size(); ++member) {
        starts.push_back(file.size());
        const size_t length = std::min(size(random), content.size() - at);
        testing::Append(file, StoredMember(std::span(content).subspan(at, length)));
        at += length;
    }
    testing::Append(file,
                    testing::Gzip(Bytes(content.begin() + static_cast<long>(at), content.end())));
    return file;
}

TEST(ManyStreamsStressTest, ManyMembersAndChunksOpenAgainAndAgainAwayFromTheWindow) {
    testing::TempFolder folder;
    const Bytes freeze = Freeze();
    const Bytes empty = testing::Gzip({}, Z_DEFAULT_COMPRESSION, nullptr);
    const Bytes one = testing::Gzip(freeze);
    const std::string bomb = folder.File("bomb.000");
    testing::WriteFile(bomb, testing::GzipMemberBomb(one, one.size() + kMembers * empty.size()));
    const std::string chunks = folder.File("chunks.state");
    testing::WriteFile(chunks, testing::RzipOfOneByteChunks(testing::RastateAround(freeze)));
    const std::string random = folder.File("random.000");
    const std::string broken = folder.File("broken.000");
    std::mt19937 generator(26);

    testing::ScriptedGui gui;
    gui.onAnotherThread = true;
    PosixFileSystem files;
    Editor editor(gui, files);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<size_t> starts;
        Bytes members = MembersOfRandomSizes(freeze, generator, starts);
        testing::WriteFile(random, members);
        // Cut in the header of a member, somewhere past the first.
        members.resize(starts[starts.size() / 2 + static_cast<size_t>(round)] + 5);
        testing::WriteFile(broken, members);
        for (const std::string& path : {bomb, chunks, random, broken}) {
            if (editor.File().IsLoaded()) {
                gui.Answer(MessageResult::No);
            }
            gui.messages.clear();
            gui.ChooseFile(path, "state");
            editor.OpenSaveState();
            // Past the question whether to save the state opened before.
            std::vector<std::string> said;
            for (const testing::ScriptedGui::Message& message : gui.messages) {
                if (!message.text.starts_with("Do you want to save")) {
                    said.push_back(message.text);
                }
            }
            if (path == broken) {
                EXPECT_EQ(said,
                          std::vector<std::string>{
                              "The file \"state\" couldn't be opened.\rIn the folder \"" +
                              folder.Path().string() +
                              "\".\rThis gzip-compressed file is damaged or incomplete."})
                    << "round " << round;
            } else {
                EXPECT_EQ(said, std::vector<std::string>{}) << path << ", round " << round;
                EXPECT_EQ(editor.File().Path(), path);
            }
        }
    }
}

}  // namespace
}  // namespace quorvane
