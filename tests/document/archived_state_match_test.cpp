/*
 * Tests the matching of a typed name against the states in an archive, and the flagging of state
 * names that read alike. A state is named either by its place in the archive or by a name no other
 * state has, compared without regard to case, and a name shared by several states yields no state
 * but a list of candidates. Some names hold unprintable bytes, and the cases show that writing
 * those bytes as backslash escapes finds the same state.
 */
#include "document/containers/archived_state_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Entries 0 and 1 share the name "Slot 1" in different folders; entry 4's name differs from entry
// 5's only by bytes that do not print.
const std::vector<ArchivedState> kStates = {
    {"Managed/Slot 1.bst", "Slot 1", 500},
    {"Quick/Slot 1.bst", "Slot 1", 400},
    {"Quick/Undo.bst", "Undo", 300},
    {"Managed/Before the boss.bst", "Before the boss", 200},
    {"Managed/Slot\xE2\x80\x8D 2.bst", "Slot\xE2\x80\x8D 2", 150},
    {"Quick/Slot 2.bst", "Slot 2", 100},
    {"Managed/\x1B[2J.bst", "\x1B[2J", 50},
};

// One typed name and the result expected for it.
struct MatchCase {
    const char* wanted;
    // The index of the state it names, or -1.
    int found;
    // The indexes of the candidates where it names several.
    std::vector<size_t> candidates;
};

TEST(ArchivedStateMatchTest, NamesAStateByItsPlaceOrByANameOnlyItHas) {
    const MatchCase cases[] = {
        {"Quick/Slot 1.bst", 1, {}},
        {"Managed/Slot 1.bst", 0, {}},
        {"quick/slot 1.BST", 1, {}},
        {"Slot 1", -1, {0, 1}},
        {"slot 1", -1, {0, 1}},
        {"undo", 2, {}},
        {"Before the BOSS", 3, {}},
        {"Slot 2", 5, {}},
        {"Slot\xE2\x80\x8D 2", 4, {}},
        {"Slot\\u200D 2", 4, {}},
        {"\\x1B[2J", 6, {}},
        {"Managed/\\x1B[2J.bst", 6, {}},
        {"Slot 3", -1, {}},
        {"", -1, {}},
    };
    for (const MatchCase& c : cases) {
        const ArchivedStateMatch match = MatchArchivedState(kStates, c.wanted);
        if (c.found < 0) {
            EXPECT_EQ(match.state, nullptr) << c.wanted;
        } else {
            EXPECT_EQ(match.state, &kStates[static_cast<size_t>(c.found)]) << c.wanted;
        }
        std::vector<size_t> candidates;
        for (const ArchivedState* candidate : match.candidates) {
            // Pointer differences from the array's start turn each candidate back into its index
            // for comparison.
            candidates.push_back(static_cast<size_t>(candidate - kStates.data()));
        }
        EXPECT_EQ(candidates, c.candidates) << c.wanted;
    }
}

TEST(ArchivedStateMatchTest, TellsWhichNamesReadAlike) {
    const std::vector<ArchivedState> states = {
        {"Quick/Slot 1.bst", "Slot 1", 0},
        {"Managed/slot 1.bst", "slot 1", 0},
        {"Managed/Slot\xE2\x80\x8D 2.bst", "Slot\xE2\x80\x8D 2", 0},
        {"Quick/Slot 2.bst", "Slot 2", 0},
        {"Managed/\xE2\x80\xAE"
         "2 tolS.bst",
         "\xE2\x80\xAE"
         "2 tolS",
         0},
        {"Quick/Undo.bst", "Undo", 0},
        {"Managed/Sl\xF6t 3.bst", "Sl\xF6t 3", 0},
        {"Quick/Slot 3.bst", "Slot 3", 0},
    };
    // The first two differ only in case and the next two only in unprinted bytes, so all four are
    // flagged; the rest are false.
    EXPECT_EQ(NamesThatLookAlike(states),
              (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

}  // namespace
}  // namespace quorvane
