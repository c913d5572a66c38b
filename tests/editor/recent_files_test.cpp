// The rules of File > Open Recent's list, and the text it is kept as.
#include "editor/recent_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Each file as "path|entry", newest first.
std::vector<std::string> Listed(const RecentFiles& recent) {
    std::vector<std::string> listed;
    for (const ChosenFile& file : recent.Files()) {
        // An empty entry leaves a trailing "|", so "/s/a.zst|" stands for a plain file and
        // "/s/g.bsz|Quick/Slot 1.bst" for a state inside an archive.
        listed.push_back(file.path + "|" + file.entry);
    }
    return listed;
}

// The title is the part after the last '/': "/s/a.zst" gives "a.zst". For a path with no '/',
// rfind returns npos, npos + 1 wraps to 0, and the whole path becomes the title. The default empty
// entry means a plain file rather than a state inside an archive.
ChosenFile File(const std::string& path, const std::string& entry = {}) {
    return ChosenFile{path, path.substr(path.rfind('/') + 1), entry};
}

TEST(RecentFilesTest, TheNewestComesFirstAndAFileOpenedAgainMovesToTheTop) {
    struct Case {
        std::vector<ChosenFile> opened;
        std::vector<std::string> listed;
    };
    // A file is matched on path and entry together. The last case keeps three items: "/s/g.bsz"
    // with and without an entry, and "/t/g.bsz", whose title is the same as "/s/g.bsz" but whose
    // path is not.
    const Case cases[] = {
        {{}, {}},
        {{File("/s/a.zst"), File("/s/b.zst")}, {"/s/b.zst|", "/s/a.zst|"}},
        {{File("/s/a.zst"), File("/s/b.zst"), File("/s/a.zst")}, {"/s/a.zst|", "/s/b.zst|"}},
        // The same archive's states are told apart by their places.
        {{File("/s/g.bsz", "Quick/Slot 1.bst"), File("/s/g.bsz", "Quick/Slot 2.bst"),
          File("/s/g.bsz", "Quick/Slot 1.bst")},
         {"/s/g.bsz|Quick/Slot 1.bst", "/s/g.bsz|Quick/Slot 2.bst"}},
        // A file is no state of itself, nor one folder's file another's.
        {{File("/s/g.bsz"), File("/s/g.bsz", "Quick/Slot 1.bst"), File("/t/g.bsz")},
         {"/t/g.bsz|", "/s/g.bsz|Quick/Slot 1.bst", "/s/g.bsz|"}},
    };
    // Each case starts from a fresh list, so no case sees files added by another.
    for (const Case& c : cases) {
        RecentFiles recent;
        for (const ChosenFile& file : c.opened) {
            recent.Add(file);
        }
        EXPECT_EQ(Listed(recent), c.listed);
    }
}

TEST(RecentFilesTest, TenAtMostTheOldestGoingFirst) {
    RecentFiles recent;
    // Twelve files, 'a' through 'l', are added: "a" and "b", the two oldest, are pushed off the
    // end.
    for (char name = 'a'; name <= 'l'; ++name) {
        recent.Add(File(std::string("/s/") + name + ".zst"));
    }
    EXPECT_EQ(Listed(recent),
              (std::vector<std::string>{"/s/l.zst|", "/s/k.zst|", "/s/j.zst|", "/s/i.zst|",
                                        "/s/h.zst|", "/s/g.zst|", "/s/f.zst|", "/s/e.zst|",
                                        "/s/d.zst|", "/s/c.zst|"}));
    // One opened again fills no eleventh place.
    recent.Add(File("/s/f.zst"));
    // "f" is already listed, so adding it again only moves it to the top. Nothing is dropped, and
    // "c" stays the oldest.
    EXPECT_EQ(recent.Files().size(), 10u);
    EXPECT_EQ(Listed(recent).front(), "/s/f.zst|");
    EXPECT_EQ(Listed(recent).back(), "/s/c.zst|");
}

TEST(RecentFilesTest, RemovingDropsThatEntryAloneAndAPlaceBeyondTheListNothing) {
    RecentFiles recent;
    for (const char* path : {"/s/a.zst", "/s/b.zst", "/s/c.zst"}) {
        recent.Add(File(path));
    }
    // Indexes count newest first. After a, b, c the list is c, b, a, so Remove(1) drops b. The
    // list then holds two entries, so Remove(2) is past its end and changes nothing.
    recent.Remove(1);
    EXPECT_EQ(Listed(recent), (std::vector<std::string>{"/s/c.zst|", "/s/a.zst|"}));
    recent.Remove(2);
    EXPECT_EQ(Listed(recent), (std::vector<std::string>{"/s/c.zst|", "/s/a.zst|"}));
}

// A name may hold any byte but NUL and '/', an archive's place any at all: every
// one comes back as it went, with its title.
TEST(RecentFilesTest, AnyBytesSurviveBeingStoredAndReadBack) {
    // The stored text puts a tab between path and entry and a line feed after each file (see the
    // next test), and treats '%' as an escape. These names carry tabs, line feeds, CRs, literal
    // and escape-like '%', high bytes and an embedded NUL, which the explicit length 14 keeps. The
    // stored text must escape all of them.
    const std::vector<ChosenFile> files = {
        File("/s/plain.zst"),
        File("/s/tab\there%41.zst", "new\nline\r%.bst"),
        File("/s/\xff\xfe latin\xe9.zst"),
        File("/s/g.bsz", std::string("nul\0inside.bst", 14)),
        File("/s/%25%.zst"),
    };
    RecentFiles recent;
    // Added in reverse so that Files(), newest first, lines up index by index with files.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        recent.Add(*file);
    }
    const std::string stored = recent.Stored();
    // Exactly five line feeds means the line feed and CR inside the second file's entry were
    // escaped and not written raw.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 5) << "one line a file";
    const RecentFiles read = RecentFiles::FromStored(stored);
    ASSERT_EQ(read.Files().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.Files()[i].path, files[i].path) << i;
        EXPECT_EQ(read.Files()[i].entry, files[i].entry) << i;
        EXPECT_EQ(read.Files()[i].title, files[i].title) << i;
    }
}

TEST(RecentFilesTest, AStoredTextHeldToTheListsRulesAndLinesThatAreNoFilesPassedOver) {
    const std::string stored =
        "/s/a.zst\t\n"
        "no field break\n"
        "\tQuick/Slot 1.bst\n"
        "/s/bad%4.zst\t\n"
        "/s/bad%zz.zst\t\n"
        "/s/b.zst\tQuick/Slot 1.bst\n"
        "/s/a.zst\t\n"
        "/s/c.zst\t";
    // Lines with no tab, an empty path, a cut-off escape ("%4") or a non-hex escape ("%zz") are
    // skipped. The later "/s/a.zst" repeats the first line and is dropped, so a keeps the top
    // place. The last line needs no line feed to be read.
    EXPECT_EQ(Listed(RecentFiles::FromStored(stored)),
              (std::vector<std::string>{"/s/a.zst|", "/s/b.zst|Quick/Slot 1.bst", "/s/c.zst|"}));

    std::string many;
    for (char name = 'a'; name <= 'l'; ++name) {
        many += std::string("/s/") + name + ".zst\t\n";
    }
    // The text is newest first, so reading twelve lines keeps the first ten, a through j. Add
    // instead drops from the other end.
    const RecentFiles ten = RecentFiles::FromStored(many);
    ASSERT_EQ(ten.Files().size(), 10u);
    EXPECT_EQ(ten.Files().front().path, "/s/a.zst");
    EXPECT_EQ(ten.Files().back().path, "/s/j.zst");
}

}  // namespace
}  // namespace quorvane
