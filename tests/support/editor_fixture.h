#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "support/golden_fields.h"
#include "support/memory_file_system.h"
#include "support/open_through_menu.h"
#include "support/reveal.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"
#include "support/user_input.h"
#include "window/window_tables.h"

namespace quorvane::testing {

// The size of a save state as the emulator writes it.
inline constexpr size_t kFullSize = 0x40000;

// A patterned file whose numeric fields hold small values that their boxes show as
// they are, so that a save without edits writes them back unchanged.
inline Bytes PatternedSaveState(size_t size) {
    Bytes contents = PatternedBytes(size);
    uint8_t value = 1;
    for (const GoldenNumber& number : kGoldenNumbers) {
        if (number.offset + 1 < size) {
            contents[number.offset] = value;
            if (number.size == 2) {
                contents[number.offset + 1] = 0;
            }
        }
        ++value;
    }
    return contents;
}

// The offsets at which two byte strings differ.
inline std::vector<size_t> Differences(const Bytes& a, const Bytes& b) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

// A headless editor on save states in memory, driven the way a user drives it.
class EditorFixture : public ::testing::Test {
  protected:
    Control& C(std::string_view name, int index = kNoIndex) { return model.Get(name, index); }

    // A patterned save state with the given bytes set.
    void MakeFile(const std::string& path, const std::map<uint32_t, uint8_t>& bytes,
                  size_t size = kFullSize) {
        Bytes contents = PatternedSaveState(size);
        for (const auto& [offset, value] : bytes) {
            contents.at(offset) = value;
        }
        files.files[path] = contents;
    }

    // File > Open, choosing `path`; a loaded file is not saved first.
    void Open(const std::string& path) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        ASSERT_TRUE(OpenThroughMenu(gui, model, path, path));
    }

    // File > Save, answering Yes.
    void Save() {
        gui.Answer(MessageResult::Yes);
        ASSERT_TRUE(model.Click(C("mnuSave")));
    }

    // Opens game.zst made of `bytes`, clicks `box` and saves: the save changes the
    // byte at `offset` alone, to `value`.
    void ExpectClickWritesOnly(const std::map<uint32_t, uint8_t>& bytes, size_t size,
                               std::string_view box, uint32_t offset, uint8_t value) {
        MakeFile("game.zst", bytes, size);
        Open("game.zst");
        const Bytes before = files.files["game.zst"];
        Click(box);
        Save();
        EXPECT_EQ(Differences(before, files.files["game.zst"]), std::vector<size_t>{offset}) << box;
        EXPECT_EQ(files.files["game.zst"].at(offset), value) << box;
    }

    void Reveal(Control& control) { testing::Reveal(model, control); }

    void Click(std::string_view name) { ClickAsUser(model, name); }
    void Type(std::string_view name, std::string_view text) { TypeAsUser(model, name, text); }

    // Everything the window shows, control by control.
    std::map<std::string, std::string> WindowState() const {
        std::map<std::string, std::string> texts;
        for (const auto& c : model.Controls()) {
            texts[c->QualifiedName()] =
                c->text + "|" + std::to_string(c->value) + "|" + std::to_string(c->enabled) + "|" +
                std::to_string(c->visible) + "|" + std::to_string(c->selectedTab);
        }
        return texts;
    }

    ScriptedGui gui;
    MemoryFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

}  // namespace quorvane::testing
