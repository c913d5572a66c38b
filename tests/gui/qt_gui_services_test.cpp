/*
 * Checks QtGuiServices and the Qt helpers it uses: message boxes, the open-file dialog and its
 * filters, the port read from the user settings, the wait cursor, the help window and ending the
 * program. Modal dialogs are answered by a testing::ModalAnswer. Each answer is set up before the
 * blocking call, and its lambda gets the dialog to inspect and to click or close, so the call can
 * return. Help and the end of the program are checked through the event loop, since both complete
 * after the call that asks for them.
 */
#include "gui/qt_gui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>
#include <optional>
#include <string>

#include "editor/open_dialog_filter.h"
#include "gui_test_support.h"

namespace quorvane {
namespace {

// The text is a description and a pattern separated by |. *.zs* matches endings such as .zs1 and
// .zst.
constexpr const char* kSaveStateFilter = "ZSNES Save State File (*.zs)|*.zs*";

TEST(MessageBoxTest, CarriageReturnsBecomeLineBreaksOfPlainText) {
    auto box = CreateMessageBox("First <b>line</b>\rSecond\r\rLast", "About Quorvane Editor",
                                MessageIcon::Information, MessageButtons::Ok, nullptr);

    // Each \r becomes \n, even a doubled one. With plain text the <b> tags stay as literal
    // characters.
    EXPECT_EQ(box->text(), "First <b>line</b>\nSecond\n\nLast");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), "About Quorvane Editor");
}

TEST(MessageBoxTest, IconAndButtonsFollowTheRequestWithTheFirstButtonAsDefault) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton first;
    };
    const Case cases[] = {
        {MessageIcon::Information, MessageButtons::Ok, QMessageBox::Information, QMessageBox::Ok,
         QMessageBox::Ok},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {MessageIcon::Critical, MessageButtons::YesNoCancel, QMessageBox::Critical,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        auto box = CreateMessageBox("text", "title", c.icon, c.buttons, nullptr);

        EXPECT_EQ(box->icon(), c.qtIcon);
        EXPECT_EQ(box->standardButtons(), c.qtButtons);
        // The default is the first button of the set. So YesNoCancel defaults to Yes, not Cancel.
        EXPECT_EQ(box->defaultButton(), box->button(c.first));
    }
}

TEST(QtGuiServicesTest, ShowMessageReturnsTheButtonTheUserPressed) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton pressed;
        MessageResult result;
    };
    const Case cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageResult::Ok},
        {MessageButtons::YesNo, QMessageBox::No, MessageResult::No},
        {MessageButtons::YesNoCancel, QMessageBox::Yes, MessageResult::Yes},
        {MessageButtons::YesNoCancel, QMessageBox::Cancel, MessageResult::Cancel},
    };
    QtGuiServices gui;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pressed));
        QString shownText;
        testing::ModalAnswer<QMessageBox> answer(
            [&shownText, pressed = c.pressed](QMessageBox& box) {
                shownText = box.text();
                box.button(pressed)->click();
            });

        EXPECT_EQ(gui.ShowMessage("Save?\rReally?", "Save", MessageIcon::Question, c.buttons),
                  c.result);
        // The text that was shown has \r turned into \n, as CreateMessageBox does.
        EXPECT_EQ(shownText, "Save?\nReally?");
    }
}

TEST(OpenDialogTest, ShowsTheDescriptionsAndListsSaveStatesInAnyLetterCase) {
    QTemporaryDir folder;
    // Beside each kind's states: names close to theirs that no emulator gives a state,
    // a script, a thumbnail RetroArch saves beside a state, slots out of range.
    const QStringList all = {
        "game.zs1",         "GAME.ZST",    "plain.zs",     "script.zsh",       "notes.txt",
        "zs.dat",           "quest.000",   "QUEST.009",    "quest.frz",        "quest.oops",
        "quest.010",        "quest.state", "quest.state1", "quest.state.auto", "quest.STATE12",
        "quest.state1.png", "game.mc0",    "GAME.MC9",     "game.bs1",         "GAME.BS9",
        "game.bs0",         "Slot 1.bst",  "game.bsz",     "quest_1.mss"};
    for (const QString& name : all) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The dialog's file types come from OpenDialogFilter.
    auto dialog = CreateOpenDialog("Open", OpenDialogFilter(), nullptr);
    dialog->setDirectory(folder.path());
    dialog->show();

    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentIndex(), 0) << "every kind at once comes first";

    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // Only enabled rows count as listed. The names are sorted so that the comparison ignores the
    // order of the view.
    auto listed = [list] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            QModelIndex item = list->model()->index(row, 0, root);
            if (item.flags().testFlag(Qt::ItemIsEnabled)) {
                names << item.data().toString();
            }
        }
        names.sort();
        return names;
    };
    struct Type {
        QString description;
        QStringList names;
    };
    // The sets show that matching ignores letter case (GAME.ZST, QUEST.009). They also show that
    // names outside a type's range stay out: quest.010 and game.bs0, notes.txt, zs.dat, and the
    // .png beside a state.
    const Type expected[] = {
        {"All save states",
         {"GAME.ZST", "game.zs1", "plain.zs", "script.zsh", "QUEST.009", "quest.000", "quest.frz",
          "quest.oops", "quest.STATE12", "quest.state", "quest.state.auto", "quest.state1",
          "GAME.MC9", "game.mc0", "GAME.BS9", "game.bs1", "Slot 1.bst", "game.bsz", "quest_1.mss"}},
        {"ZSNES Save State File (*.zs)", {"GAME.ZST", "game.zs1", "plain.zs", "script.zsh"}},
        {"Snes9x Freeze File (*.000 - *.009, *.frz, *.oops)",
         {"QUEST.009", "quest.000", "quest.frz", "quest.oops"}},
        {"RetroArch State (*.state, *.state1, ..., *.state.auto)",
         {"quest.STATE12", "quest.state", "quest.state.auto", "quest.state1"}},
        {"mednafen Save State (*.mc0 - *.mc9)", {"GAME.MC9", "game.mc0"}},
        {"ares Save State (*.bs1 - *.bs9)", {"GAME.BS9", "game.bs1"}},
        {"bsnes Save State (*.bst)", {"Slot 1.bst"}},
        {"bsnes Archive of States (*.bsz)", {"game.bsz"}},
        {"Mesen Save State (*.mss)", {"quest_1.mss"}},
        {"All Files (*)", all},
    };
    ASSERT_EQ(types->count(), static_cast<int>(std::size(expected)));
    for (int type = 0; type < types->count(); ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(types->itemText(type), expected[type].description);
        // The type is picked by the dialog's own filter string at that position, not by the text
        // shown in the combo box.
        dialog->selectNameFilter(dialog->nameFilters().at(type));
        QStringList wanted = expected[type].names;
        wanted.sort();
        // The file system model fills the list asynchronously, so the check waits until the listed
        // names match.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == wanted; }))
            << listed().join(", ").toStdString();
    }
}

TEST(QtGuiServicesTest, ChooseFileToOpenReturnsThePathAndTheFileNameOrNothing) {
    QTemporaryDir folder;
    // The name contains a space, so the path must come back whole.
    const QString path = folder.filePath("Game One.zs1");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QtGuiServices gui;

    std::optional<ChosenFile> chosen;
    {
        // As a user does: go to the folder, type the name, open. The name box is set
        // directly: the dialog's own selectFile leaves it alone once it has the focus.
        testing::ModalAnswer<QFileDialog> answer([&folder](QFileDialog& dialog) {
            dialog.setDirectory(folder.path());
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("Game One.zs1");
            // Accepting checks the typed name as the dialog's Open button does.
            static_cast<QDialog&>(dialog).accept();
        });
        chosen = gui.ChooseFileToOpen("Open", kSaveStateFilter, {}, {});
    }
    ASSERT_TRUE(chosen.has_value());
    // path is the full path, while title is only the file's name.
    EXPECT_EQ(chosen->path, path.toStdString());
    EXPECT_EQ(chosen->title, "Game One.zs1");

    // A rejected dialog gives an empty optional.
    testing::ModalAnswer<QFileDialog> cancel([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(gui.ChooseFileToOpen("Open", kSaveStateFilter, {}, {}).has_value());
}

TEST(QtGuiServicesTest, RetroArchsPortIsItsDefaultUnlessTheSettingsNameAnother) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("quorvane-editor"), QStringLiteral("settings"));
    // This shows that the test writes to the user's own settings file.
    ASSERT_TRUE(settings.fileName().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    QtGuiServices gui;
    // Removing the whole group gives the case of no setting at all.
    settings.remove(QStringLiteral("RetroArch"));
    settings.sync();
    EXPECT_EQ(gui.RetroArchPort(), kDefaultRetroArchPort);
    // Only the whole numbers 1 to 65535 are used. Zero, 65536, a negative number, a word or an
    // empty string all fall back to the default.
    const std::pair<const char*, uint16_t> cases[] = {
        {"55400", 55400},
        {"1", 1},
        {"65535", 65535},
        {"0", kDefaultRetroArchPort},
        {"65536", kDefaultRetroArchPort},
        {"-1", kDefaultRetroArchPort},
        {"port", kDefaultRetroArchPort},
        {"", kDefaultRetroArchPort},
    };
    for (const auto& [value, port] : cases) {
        settings.setValue(QStringLiteral("RetroArch/NetworkCommandPort"), QString(value));
        settings.sync();
        EXPECT_EQ(gui.RetroArchPort(), port) << value;
    }
    // The group is removed again so the test leaves no setting behind.
    settings.remove(QStringLiteral("RetroArch"));
}

TEST(QtGuiServicesTest, WaitCursorIsAStateNotAStack) {
    QtGuiServices gui;
    gui.ShowNormalCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    gui.ShowWaitCursor();
    // Asked for twice, the wait cursor still needs only one ShowNormalCursor to clear it. This
    // differs from the stacking of QApplication::setOverrideCursor.
    gui.ShowWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    gui.ShowNormalCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtGuiServicesTest, HelpOpensLaterAtTheTopOfTheHelpDocument) {
    QtGuiServices gui;
    gui.ShowHelp();
    // ShowHelp returns before the window exists. The window appears only once the event loop runs.
    EXPECT_EQ(gui.HelpWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gui.HelpWindow() != nullptr; }));
    QTextBrowser* help = gui.HelpWindow();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QFileInfo(help->source().toLocalFile()).fileName(), "Quorvane Editor Help.html");
    EXPECT_EQ(help->windowTitle(), "Quorvane Save State Editor Help");
    EXPECT_TRUE(help->toPlainText().contains("Contents"));
    EXPECT_EQ(help->verticalScrollBar()->value(), 0);

    // After the window is scrolled to the end, a second ShowHelp must bring it back to the top.
    help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
    ASSERT_GT(help->verticalScrollBar()->value(), 0);
    gui.ShowHelp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->verticalScrollBar()->value() == 0; }));
    help->close();
}

TEST(QtGuiServicesTest, MissingHelpIsReportedWithThePathLookedAt) {
    const QString path = "/nowhere/share/quorvane-editor/Quorvane Editor Help.html";
    // This constructor takes the path of the help document.
    QtGuiServices gui(path);
    testing::ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowTitle(), "Help");
        EXPECT_TRUE(box.text().contains(path));
        box.accept();
    });

    gui.ShowHelp();

    // The error box also appears later, from the event loop, so the check waits for it to be
    // answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.Answered(); }));
    EXPECT_EQ(gui.HelpWindow(), nullptr);
}

TEST(QtGuiServicesDeathTest, EndProgramEndsTheEventLoopAfterTheRunningRuleReturns) {
    // The threadsafe style runs the death test in a fresh run of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QtGuiServices gui;
            bool ruleReturned = false;
            QTimer::singleShot(0, [&] {
                // EndProgram must return to the rule instead of exiting. Exit code 3 results only
                // if the rule then finished and exec returned 0.
                gui.EndProgram();
                ruleReturned = true;
            });
            int code = QApplication::exec();
            std::exit(ruleReturned && code == 0 ? 3 : 1);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace quorvane
