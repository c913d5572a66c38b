#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/posix_file_system.h"
#include "document/save_state_file.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "support/editor_fixture.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"
#include "support/user_input.h"

namespace quorvane::testing {

// The editor on a state file on the disk, driven as a user drives it: File > Open,
// typing into boxes, clicking, File > Save.
class StateEditor {
  public:
    // `listRow` is the row chosen where the file holds several states.
    explicit StateEditor(const std::string& path, std::optional<size_t> listRow = std::nullopt) {
        m_gui.ChooseRow(listRow);
        testing::OpenThroughMenu(m_gui, m_model, path);
    }

    // The failed-open message box's text, or empty when the file opened.
    std::string OpenFailure() const {
        for (const auto& message : m_gui.messages) {
            if (message.title == kOpenFailed.title) {
                return message.text;
            }
        }
        return {};
    }

    const Control& Get(std::string_view name) { return m_model.Get(name); }

    void Type(std::string_view name, std::string_view text) { TypeAsUser(m_model, name, text); }
    void Click(std::string_view name) { ClickAsUser(m_model, name); }

    // File > Save, answering Yes; whether the editor reported the save done.
    bool Save() {
        m_gui.Answer(MessageResult::Yes);
        m_model.Click(m_model.Get("mnuSave"));
        return !m_gui.messages.empty() && m_gui.messages.back().title == kSaved.title;
    }

    const std::vector<ScriptedGui::Message>& Messages() const { return m_gui.messages; }

  private:
    ScriptedGui m_gui;
    PosixFileSystem m_files;
    Editor m_editor{m_gui, m_files};
    ControlModel& m_model = m_editor.Model();
};

// The window shows what the test ROM wrote; one failure lists every control that
// shows something else.
inline void ExpectShowsTestRom(StateEditor& editor) {
    std::string misshown;
    for (const RomShown& shown : TestRomShown()) {
        const Control& control = editor.Get(shown.control);
        const bool box = shown.control.starts_with("txt");
        if (box ? control.text != shown.text : control.value != shown.value) {
            // Appended piece by piece: GCC 12 at -O2 takes one chained concatenation of
            // temporaries for an overlapping copy (-Wrestrict).
            misshown.append(" ").append(shown.control).append(":");
            misshown.append(box ? control.text : std::to_string(control.value));
        }
    }
    EXPECT_EQ(misshown, "") << "control:shown";
}

// The document reads every byte the test ROM wrote at its field's offset; one
// failure lists the bytes it reads otherwise.
inline void ExpectReadsTestRom(const std::string& path) {
    PosixFileSystem files;
    SaveStateFile file(files);
    IoStatus opened = file.Open(path);
    ASSERT_TRUE(opened.ok) << opened.reason;
    std::string misread;
    for (const RomWrite& write : TestRomWrites()) {
        const uint8_t read = file.ReadByte(write.address + kWorkRamOffset);
        if (read != write.value) {
            char line[32];
            std::snprintf(line, sizeof line, " %05X:%02X!=%02X", write.address, read, write.value);
            misread += line;
        }
    }
    file.Close();
    EXPECT_EQ(misread, "") << "work RAM address:read!=written";
}

// The edits a user makes in the tests, and the work RAM bytes they change: two
// numbers and a boss box.
inline void MakeTestEdits(StateEditor& editor) {
    editor.Type("txtEnergy", "999");
    editor.Type("txtMissiles", "77");
    editor.Click("chkKillPhantoon");
}

inline const std::vector<RomWrite>& TestEditWrites() {
    static const std::vector<RomWrite> writes = {
        {0x15D5 - kWorkRamOffset, 0xE7},  // Energy 999
        {0x15D6 - kWorkRamOffset, 0x03},
        {0x15D9 - kWorkRamOffset, 0x4D},  // Missiles 77
        {0xE43E - kWorkRamOffset, 0x01},  // the fourth area's boss
    };
    return writes;
}

// `bytes` with the edits applied to the work RAM that starts at `ramAt`.
inline Bytes WithTestEdits(Bytes bytes, size_t ramAt) {
    for (const RomWrite& write : TestEditWrites()) {
        bytes.at(ramAt + write.address) = write.value;
    }
    return bytes;
}

// `state` written twice: at `edited`, which the editor reads as the test ROM wrote
// it, shows so, edits and saves; at `unedited`, which it opens and saves as it is.
inline void SaveEditedAndUnedited(const std::string& edited, const std::string& unedited,
                                  const Bytes& state) {
    WriteFile(edited, state);
    WriteFile(unedited, state);
    ExpectReadsTestRom(edited);
    {
        StateEditor editor(edited);
        ASSERT_EQ(editor.OpenFailure(), "");
        ExpectShowsTestRom(editor);
        MakeTestEdits(editor);
        EXPECT_TRUE(editor.Save());
    }
    StateEditor editor(unedited);
    ASSERT_EQ(editor.OpenFailure(), "");
    EXPECT_TRUE(editor.Save());
}

}  // namespace quorvane::testing
