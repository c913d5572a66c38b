// Renders the editor's window once for each tab, before and after it opened a save
// state made up here, and each of its menus, into PNG files for a look at the
// layout: quorvane_screenshots [folder], /tmp by default. QT_SCALE_FACTOR=1.5 (or
// 1.25, 2) in the environment renders them as a scaled display shows them.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/main_window.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace {

// A save state as a player in the middle of the game might have it.
quorvane::Bytes PlayedSaveState() {
    // 0x40000 zero bytes; set copies its values into consecutive bytes from the offset, which the
    // lambda takes by value, so each call starts afresh.
    quorvane::Bytes bytes(0x40000, 0);
    auto set = [&](uint32_t offset, std::initializer_list<uint8_t> values) {
        for (uint8_t value : values) {
            bytes[offset++] = value;
        }
    };
    set(0x15D5, {0x8F, 0x01, 0xDB, 0x05, 0x2D, 0x00, 0x46, 0x00});  // energy, missiles
    set(0x15DD, {8, 0, 10, 0, 5, 0, 10});
    set(0x15E7, {0x64, 0x00, 0xC8, 0x00});
    set(0x15ED, {12, 0, 34, 0, 56, 0, 3});
    set(0x1558, {0x00, 0x30, 0x03});
    set(0x13B4, {0x2A, 0, 0x11});
    set(0x13B2, {2});
    set(0x15B5, {0x05, 0x13, 0x25, 0x13, 0x03, 0x10, 0x0B, 0x10});
    set(0x15D3, {1});
    set(0x15E5, {1});
    set(0x15F7, {1});
    set(0xE43B, {1, 3, 5, 1, 0, 0});
    set(0xE51B, {0xFF, 0xFF, 0x00, 0xFF, 0x00});
    // The 218 bytes from 0x140A get 0x0F where i is a multiple of three and 0xFF elsewhere, so the
    // run begins 0F FF FF 0F.
    for (uint32_t i = 0; i < 218; ++i) {
        bytes[0x140A + i] = static_cast<uint8_t>(i % 3 ? 0xFF : 0x0F);
    }
    // Each icon gets two rows of four bytes, the second 0x40 further on; where the tile is 0x0F
    // both rows repeat tile and attribute unchanged, otherwise the second row uses tile + 1 and
    // each row's fourth byte is attribute + 0x40.
    const uint8_t pictures[][2] = {{0x34, 0x30}, {0x36, 0x34}, {0x0F, 0x2C}, {0x3A, 0x34}};
    const uint32_t icons[] = {0xD237, 0xD23D, 0xD243, 0xD249};
    for (size_t icon = 0; icon < 4; ++icon) {
        uint8_t tile = pictures[icon][0];
        uint8_t attribute = pictures[icon][1];
        bool blank = tile == 0x0F;
        set(icons[icon],
            {tile, attribute, tile, static_cast<uint8_t>(attribute + (blank ? 0 : 0x40))});
        set(icons[icon] + 0x40,
            {static_cast<uint8_t>(tile + !blank), attribute, static_cast<uint8_t>(tile + !blank),
             static_cast<uint8_t>(attribute + (blank ? 0 : 0x40))});
    }
    set(0xD22F, {0x4B, 0x30, 0x49, 0x30, 0x4B, 0x70});
    set(0xD26F, {0x4C, 0x30, 0x4A, 0x30, 0x4C, 0x70});
    return bytes;
}

// Prints the written path on stdout, or a message on stderr and false so that main can stop with
// status 1.
bool Save(QWidget& widget, const QString& path) {
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The first argument names the output folder, otherwise the system's temporary folder.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath());
    quorvane::testing::TempFolder temporary;
    const std::string path = temporary.File("game.zst");
    quorvane::testing::WriteFile(path, PlayedSaveState());
    quorvane::testing::ScriptedGui gui;
    quorvane::PosixFileSystem files;
    quorvane::Editor editor(gui, files);
    quorvane::ControlModel& model = editor.Model();
    quorvane::MainWindow window(model, gui);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the window was never shown\n", stderr);
        return 1;
    }
    quorvane::Control& left = model.Get("tstMain");
    quorvane::Control& right = model.Get("tstGroup2");
    // Loops up to the larger tab count, and the shorter strip stays on its last tab: with 7 and 4
    // tabs there are 7 pictures per state, the right strip on tab 4 from the fourth onward.
    const int tabs = static_cast<int>(std::max(left.tabs.size(), right.tabs.size()));
    for (const char* state : {"closed", "open"}) {
        if (QString(state) == "open") {
            // The file is chosen before OpenSaveState, so the open that follows gets game.zst.
            gui.ChooseFile(path, "game.zst");
            editor.OpenSaveState();
        }
        for (int tab = 1; tab <= tabs; ++tab) {
            model.SelectTab(left, std::min(tab, static_cast<int>(left.tabs.size())));
            model.SelectTab(right, std::min(tab, static_cast<int>(right.tabs.size())));
            // Lets the tab changes be laid out and painted before the window is grabbed.
            QApplication::processEvents();
            if (!Save(window,
                      folder.filePath(QStringLiteral("quorvane-%1-%2.png").arg(state).arg(tab)))) {
                return 1;
            }
        }
    }
    // findChildren searches recursively, so submenus get their own pictures too; each popup opens
    // at the window's top left.
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        menu->popup(window.mapToGlobal(QPoint()));
        QApplication::processEvents();
        const bool saved = Save(*menu, folder.filePath("quorvane-" + menu->objectName() + ".png"));
        // Hidden before the result is checked, so a failed save does not leave the menu open.
        menu->hide();
        if (!saved) {
            return 1;
        }
    }
    return 0;
}
