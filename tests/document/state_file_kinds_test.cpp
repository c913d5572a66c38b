/*
 * Tests the table returned by StateFileKinds. Each kind has a MIME type, filename glob patterns,
 * optional dialogPatterns and leading-byte signatures in magic. StateFileEmulators and
 * OpenDialogFilter are tested too. Patterns are judged by fnmatch with case folding, the way a
 * desktop MIME database matches globs, so each name must fall to exactly the kinds it should.
 * Several tests compare lists position by position, which fixes the table's order with the zsnes
 * kind first. The dialog filter is one '|'-separated string that alternates a description with its
 * semicolon-joined patterns.
 */
#include "document/state_file_kinds.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "editor/open_dialog_filter.h"

namespace quorvane {
namespace {

// The kinds whose patterns match `name`, as the desktop's MIME database matches a
// glob: fnmatch, in any letter case.
std::vector<std::string> KindsNaming(const std::string& name) {
    // Each kind is added at most once, because the inner loop stops at its first matching pattern.
    // An empty result means no kind claims the name, and two entries would mean two kinds overlap.
    std::vector<std::string> kinds;
    for (const StateFileKind& kind : StateFileKinds()) {
        for (std::string_view pattern : kind.patterns) {
            // fnmatch returns 0 on a match, and FNM_CASEFOLD ignores letter case.
            if (fnmatch(std::string(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
                kinds.emplace_back(kind.mimeType);
                break;
            }
        }
    }
    return kinds;
}

TEST(StateFileKindsTest, EachEmulatorsStateNamesItsKindAndNoOtherName) {
    struct Case {
        const char* name;
        std::vector<std::string> kinds;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> zsnes{"application/x-zsnes-state"};
    const std::vector<std::string> snes9x{"application/x-snes9x-state"};
    const std::vector<std::string> retroArch{"application/x-retroarch-state"};
    const std::vector<std::string> mednafen{"application/x-mednafen-state"};
    const std::vector<std::string> ares{"application/x-ares-state"};
    const std::vector<std::string> bsnes{"application/x-bsnes-state"};
    const std::vector<std::string> bsnesArchive{"application/x-bsnes-state-archive"};
    const std::vector<std::string> mesen{"application/x-mesen-state"};
    // The unmatched names probe each family's edges. "game.zs" has no digit and "game.010" has
    // two. "game.state0" fails because [1-9] excludes a leading zero. "game.state1.png" fails
    // because nothing may follow the digits. "game.bs0" fails because that range starts at 1. The
    // upper-case names check case folding.
    for (const Case& c : {
             Case{"game.zst", zsnes},
             Case{"GAME.ZS9", zsnes},
             Case{"game.zs", none},
             Case{"script.zsh", none},
             Case{"game.000", snes9x},
             Case{"game.009", snes9x},
             Case{"game.frz", snes9x},
             Case{"game.OOPS", snes9x},
             Case{"game.010", none},
             Case{"game.state", retroArch},
             Case{"game.state1", retroArch},
             Case{"game.State12", retroArch},
             Case{"game.state999", retroArch},
             Case{"game.state.auto", retroArch},
             Case{"game.state0", none},
             Case{"game.state1.png", none},
             Case{"game.state.png", none},
             Case{"game.srm", none},
             Case{"game.mc0", mednafen},
             Case{"game.MC9", mednafen},
             Case{"game.mcr", none},
             Case{"game.bs1", ares},
             Case{"game.bs9", ares},
             Case{"game.bs0", none},
             Case{"game.bst", bsnes},
             Case{"Slot 1.BST", bsnes},
             Case{"game.bsz", bsnesArchive},
             Case{"GAME.BSZ", bsnesArchive},
             Case{"game.zip", none},
             Case{"quest_1.mss", mesen},
             Case{"QUEST_9.MSS", mesen},
         }) {
        EXPECT_EQ(KindsNaming(c.name), c.kinds) << c.name;
    }
}

TEST(StateFileKindsTest, EveryKindHasATypeOfItsOwnAndPatterns) {
    std::vector<std::string_view> types;
    for (const StateFileKind& kind : StateFileKinds()) {
        // Every type has to start with "application/x-", have at least one pattern, and appear
        // only once in the table.
        EXPECT_TRUE(kind.mimeType.starts_with("application/x-")) << kind.mimeType;
        EXPECT_FALSE(kind.patterns.empty()) << kind.mimeType;
        EXPECT_EQ(std::count(types.begin(), types.end(), kind.mimeType), 0) << kind.mimeType;
        types.push_back(kind.mimeType);
    }
    EXPECT_EQ(types.front(), "application/x-zsnes-state") << "the original kind comes first";
}

TEST(StateFileKindsTest, TheDialogListsEveryFileItsTypeNames) {
    // One name for each pattern, in the other letter case: '*' becomes "game",
    // a bracket its first character.
    for (const StateFileKind& kind : StateFileKinds()) {
        // When a kind has dialogPatterns, the dialog shows those instead. For example, the zsnes
        // row shows "*.zs*" in place of its ten patterns, so this checks that the shown patterns
        // still cover every name the type claims.
        const auto& shown = kind.dialogPatterns.empty() ? kind.patterns : kind.dialogPatterns;
        for (std::string_view pattern : kind.patterns) {
            std::string name;
            // Build a sample name from each pattern. For "*.state[1-9][0-9]", '*' gives "game" and
            // each bracket gives its first character. i then jumps to the ']' and the loop steps
            // past it, which yields "game.STATE10".
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] == '*') {
                    name += "game";
                } else if (pattern[i] == '[') {
                    name += static_cast<char>(std::toupper(pattern[i + 1]));
                    i = pattern.find(']', i);
                } else {
                    name += static_cast<char>(std::toupper(pattern[i]));
                }
            }
            const bool listed = std::any_of(shown.begin(), shown.end(), [&](std::string_view p) {
                return fnmatch(std::string(p).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
            });
            EXPECT_TRUE(listed) << name << " of " << kind.mimeType;
        }
    }
}

TEST(StateFileKindsTest, EachKindNamesExactlyItsEmulatorsFiles) {
    struct Kind {
        std::string mimeType;
        std::vector<std::string> patterns;
    };
    const std::vector<Kind> expected = {
        {"application/x-zsnes-state",
         {"*.zst", "*.zs1", "*.zs2", "*.zs3", "*.zs4", "*.zs5", "*.zs6", "*.zs7", "*.zs8",
          "*.zs9"}},
        {"application/x-snes9x-state",
         {"*.000", "*.001", "*.002", "*.003", "*.004", "*.005", "*.006", "*.007", "*.008", "*.009",
          "*.frz", "*.oops"}},
        {"application/x-retroarch-state",
         {"*.state", "*.state[1-9]", "*.state[1-9][0-9]", "*.state[1-9][0-9][0-9]",
          "*.state.auto"}},
        {"application/x-mednafen-state",
         {"*.mc0", "*.mc1", "*.mc2", "*.mc3", "*.mc4", "*.mc5", "*.mc6", "*.mc7", "*.mc8",
          "*.mc9"}},
        {"application/x-ares-state",
         {"*.bs1", "*.bs2", "*.bs3", "*.bs4", "*.bs5", "*.bs6", "*.bs7", "*.bs8", "*.bs9"}},
        {"application/x-bsnes-state", {"*.bst"}},
        {"application/x-bsnes-state-archive", {"*.bsz"}},
        {"application/x-mesen-state", {"*.mss"}},
    };
    std::vector<Kind> actual;
    for (const StateFileKind& kind : StateFileKinds()) {
        actual.push_back({std::string(kind.mimeType),
                          std::vector<std::string>(kind.patterns.begin(), kind.patterns.end())});
    }
    // Checking the size first stops the indexed loop from reading past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].mimeType, expected[i].mimeType);
        EXPECT_EQ(actual[i].patterns, expected[i].patterns) << expected[i].mimeType;
    }
}

// The signatures are the formats' own, which read the states: a row that spelled one
// of its own would tell the desktop a kind by bytes that the editor refuses.
TEST(StateFileKindsTest, EachKindStartsWithItsFormatsSignatures) {
    using namespace std::string_literals;
    // Rows follow the StateFileKinds order. The sixth row uses the s suffix because it starts with
    // NUL bytes, which a plain string literal would end at. The seventh kind has no signature at
    // all.
    const std::vector<std::vector<std::string>> expected = {
        {"ZSNES Save State File"},
        {"#!s9xsnp:", "#!snes9x:"},
        {"#RZIPv", "RASTATE"},
        {"MDFNSVST"},
        {"BST1"},
        {"\x00\x00\x22\x5A"s},
        {},
        {"MSS"},
    };
    std::vector<std::vector<std::string>> actual;
    for (const StateFileKind& kind : StateFileKinds()) {
        actual.emplace_back(kind.magic.begin(), kind.magic.end());
    }
    EXPECT_EQ(actual, expected);
}

// The refusal of a file that is no state lists these, each emulator once.
TEST(StateFileKindsTest, EachEmulatorIsNamedOnce) {
    // There are seven names for eight kinds, because one entry covers both the .bst and .bsz
    // kinds.
    const std::vector<std::string_view> expected = {
        "ZSNES",    "Snes9x", "RetroArch with a Snes9x, bsnes or bsnes-mercury core",
        "mednafen", "ares",   "the bsnes program (its .bst and .bsz files)",
        "Mesen 2",
    };
    EXPECT_EQ(StateFileEmulators(), expected);
}

// The open dialog offers every kind's files together first, then each kind under
// its description with exactly these patterns, the original kind first, and all files
// last.
TEST(StateFileKindsTest, TheOpenDialogOffersExactlyThesePatterns) {
    // Entries alternate between a description and its pattern list. The first pair joins all
    // kinds, using "*.zs*" for the zsnes row's patterns, and the last pair matches any file.
    const std::vector<std::string> expected = {
        "All save states",
        "*.zs*;*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;*.oops;"
        "*.state;*.state[1-9];*.state[1-9][0-9];*.state[1-9][0-9][0-9];*.state.auto;"
        "*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9;"
        "*.bs1;*.bs2;*.bs3;*.bs4;*.bs5;*.bs6;*.bs7;*.bs8;*.bs9;*.bst;*.bsz;*.mss",
        "ZSNES Save State File (*.zs)",
        "*.zs*",
        "Snes9x Freeze File (*.000 - *.009, *.frz, *.oops)",
        "*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;*.oops",
        "RetroArch State (*.state, *.state1, ..., *.state.auto)",
        "*.state;*.state[1-9];*.state[1-9][0-9];*.state[1-9][0-9][0-9];*.state.auto",
        "mednafen Save State (*.mc0 - *.mc9)",
        "*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9",
        "ares Save State (*.bs1 - *.bs9)",
        "*.bs1;*.bs2;*.bs3;*.bs4;*.bs5;*.bs6;*.bs7;*.bs8;*.bs9",
        "bsnes Save State (*.bst)",
        "*.bst",
        "bsnes Archive of States (*.bsz)",
        "*.bsz",
        "Mesen Save State (*.mss)",
        "*.mss",
        "All Files (*)",
        "*",
    };
    std::vector<std::string> offered;
    const std::string filter = OpenDialogFilter();
    size_t start = 0;
    // Each pass keeps the text before one bar and restarts after it, so n bars yield n + 1
    // entries. An empty filter yields one empty entry.
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        offered.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // The text after the last bar has no bar behind it, so the loop never adds it.
    offered.push_back(filter.substr(start));
    EXPECT_EQ(offered, expected);
}

}  // namespace
}  // namespace quorvane
