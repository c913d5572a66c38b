/*
 * Runs the editor on real files in a temporary folder through PosixFileSystem. A save must change
 * only bytes of the nineteen numeric fields. A file's own mode, not its folder's, must decide
 * whether it can be saved. A file rewritten by another program after it was opened must be asked
 * about, and that program's bytes outside the fields must be kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "support/as_unprivileged.h"
#include "support/editor_fixture.h"
#include "support/golden_fields.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using testing::AsUnprivileged;
using testing::Differences;
using testing::PatternedBytes;
using testing::ReadFile;
using testing::ScriptedGui;
using testing::TempFolder;
using testing::UnprivilegedOwner;
using testing::WriteFile;

// The editor on real files in a temporary folder.
struct RealEditor {
    // The members are initialised before this body runs, so the file is opened through the menu
    // with a ready editor.
    explicit RealEditor(const std::string& path) { testing::OpenThroughMenu(gui, model, path); }
    void Type(std::string_view name, std::string_view text) {
        Control& box = model.Get(name);
        model.SetText(box, std::string(text));
    }
    // Queues a single Yes and reports success only when the last message is "Save Complete". A
    // caller that expects another question queues its answer first.
    bool Save() {
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        return gui.messages.back().title == "Save Complete";
    }

    ScriptedGui gui;
    PosixFileSystem files;
    // gui and files are declared before editor because editor is built from them, and model refers
    // to editor, so it comes last.
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

// Every byte offset covered by the nineteen fields, sorted so that the tests can use
// binary_search.
std::vector<size_t> NumericBytes() {
    std::vector<size_t> offsets;
    for (const testing::GoldenNumber& number : testing::kGoldenNumbers) {
        for (uint32_t b = 0; b < number.size; ++b) {
            offsets.push_back(number.offset + b);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

TEST(RealFiles, OpenEditSaveChangesNoByteOutsideTheNineteenFields) {
    TempFolder folder;
    std::string path = folder.File("game.zst");
    Bytes original = PatternedBytes(testing::kFullSize);
    // Values that the boxes show unchanged, so that an unedited field saves as read.
    for (const testing::GoldenNumber& number : testing::kGoldenNumbers) {
        original[number.offset] = 5;
        if (number.size == 2) {
            original[number.offset + 1] = 0;
        }
    }
    WriteFile(path, original);

    RealEditor editor(path);
    for (const testing::GoldenNumber& number : testing::kGoldenNumbers) {
        editor.Type(number.box, "9");
    }
    ASSERT_TRUE(editor.Save());

    Bytes saved = ReadFile(path);
    std::vector<size_t> changed = Differences(original, saved);
    std::vector<size_t> allowed = NumericBytes();
    for (size_t offset : changed) {
        EXPECT_TRUE(std::binary_search(allowed.begin(), allowed.end(), offset))
            << std::hex << offset;
    }
    EXPECT_EQ(saved[0x15D5], 9);
    EXPECT_EQ(saved[0x1559], 0x09);
    // Typing 9 changes only each field's low byte, from 5 to 9, so exactly 19 bytes differ. The
    // timer's "9" is read as hexadecimal 0x09.
    EXPECT_EQ(changed.size(), 19u);
}

TEST(RealFiles, ReadOnlyFileFailsWhileAWritableFileInAReadOnlyFolderSavesInPlace) {
    TempFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    std::string readOnly = folder.File("locked.zst");
    std::string writable = folder.File("open.zst");
    Bytes original = PatternedBytes(testing::kFullSize);
    WriteFile(readOnly, original);
    WriteFile(writable, original);
    ::chown(readOnly.c_str(), UnprivilegedOwner(), UnprivilegedOwner());
    ::chown(writable.c_str(), UnprivilegedOwner(), UnprivilegedOwner());
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(writable.c_str(), 0644);
    // The folder stays the current user's: for `nobody` it is read-only.
    if (::geteuid() != 0) {
        ::chmod(folder.Path().c_str(), 0555);
    }

    // AsUnprivileged runs the lambda as the unprivileged owner and returns its result. A file in
    // mode 0444 must fail to save and keep its bytes.
    EXPECT_TRUE(AsUnprivileged([&] {
        RealEditor editor(readOnly);
        editor.Type("txtHours", "33");
        return !editor.Save() && editor.gui.messages.back().title == "Saving was not Successful";
    }));
    EXPECT_EQ(ReadFile(readOnly), original);

    // The folder cannot be written by the unprivileged user, so a successful save must have
    // written into the existing file in place.
    EXPECT_TRUE(AsUnprivileged([&] {
        RealEditor editor(writable);
        editor.Type("txtHours", "33");
        return editor.Save();
    }));
    EXPECT_EQ(ReadFile(writable)[0x15F3], 33);
}

TEST(RealFiles, AFileRewrittenBetweenOpenAndSaveKeepsTheOtherProgramsBytes) {
    TempFolder folder;
    std::string path = folder.File("game.zst");
    WriteFile(path, PatternedBytes(testing::kFullSize));
    RealEditor editor(path);
    Bytes rewritten = PatternedBytes(testing::kFullSize);
    std::reverse(rewritten.begin(), rewritten.end());
    std::copy(testing::kZsnesSignature.begin(), testing::kZsnesSignature.end(), rewritten.begin());
    // Another program replaces the file after it was opened, keeping only the signature at its
    // start.
    WriteFile(path, rewritten);

    editor.Type("txtHours", "33");
    // Yes to "Are you sure?", Yes to saving over the other program's changes.
    editor.gui.Answer(MessageResult::Yes);
    ASSERT_TRUE(editor.Save());
    ASSERT_EQ(editor.gui.messages.size(), 3u);
    EXPECT_EQ(editor.gui.messages[1].text,
              "game.zst has been changed by another program since it was opened.\r"
              "Save your changes over it anyway?");
    Bytes saved = ReadFile(path);
    std::vector<size_t> allowed = NumericBytes();
    // Bytes outside the fields must match the rewritten file, not the copy that was read at open.
    for (size_t offset : Differences(rewritten, saved)) {
        EXPECT_TRUE(std::binary_search(allowed.begin(), allowed.end(), offset))
            << std::hex << offset;
    }
    EXPECT_EQ(saved[0x15F3], 33);
}

}  // namespace
}  // namespace quorvane
