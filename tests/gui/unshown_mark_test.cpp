#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/control_widgets.h"
#include "gui/main_window.h"
#include "gui/model_view.h"
#include "gui_test_support.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

constexpr uint32_t kMoonWalkByte = 0x15F7;
const QString kMoonWalkNote =
    "This byte holds 0x5A, which the window cannot show; saving leaves it as it is unless you "
    "change it here.";

// The whole editor in its window, on a state whose Moon Walk byte holds 0x5A.
class UnshownMarkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.File("marked.zst");
        Bytes state = testing::ZsnesStart();
        state.resize(0x40000);
        state[kMoonWalkByte] = 0x5A;
        testing::WriteFile(path, state);
        ASSERT_TRUE(testing::ShowActive(window));
    }

    QWidget* Widget(const char* name) { return window.View()->WidgetOf(model.Get(name)); }

    static UnshownMark* MarkOn(QWidget* widget) {
        return widget->findChild<UnshownMark*>(QString(), Qt::FindDirectChildrenOnly);
    }

    static QString Description(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }

    testing::TempFolder folder;
    std::string path;
    testing::ScriptedGui gui;
    PosixFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
    MainWindow window{model, gui};
};

// The box shows its mark, says the bytes in its tool tip and to a screen reader, and
// keeps its place and size; the user's click that the save will write takes it all
// away.
TEST_F(UnshownMarkTest, AMarkedBoxShowsItsBytesInItsTipAndToAScreenReader) {
    QWidget* box = Widget("chkMoonWalk");
    ASSERT_NE(box, nullptr);
    const QRect place = box->geometry();
    const QString tipBefore = box->toolTip();
    EXPECT_EQ(MarkOn(box), nullptr);

    gui.ChooseFile(path, "marked.zst");
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window.windowTitle(), "marked.zst-Quorvane Editor");

    ASSERT_NE(MarkOn(box), nullptr);
    EXPECT_FALSE(MarkOn(box)->isHidden());
    EXPECT_EQ(MarkOn(box)->geometry(), box->rect());
    EXPECT_TRUE(MarkOn(box)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(box->geometry(), place);
    EXPECT_EQ(box->toolTip(),
              tipBefore.isEmpty() ? kMoonWalkNote : tipBefore + "\n" + kMoonWalkNote);
    EXPECT_TRUE(Description(box).endsWith(kMoonWalkNote)) << Description(box).toStdString();
    EXPECT_EQ(MarkOn(Widget("chkHyperBeam")), nullptr) << "a box that shows its byte";
    EXPECT_EQ(Widget("chkHyperBeam")->accessibleDescription().contains("0x"), false);

    // The Others panel, where the box stands; where the tests are asked to, as a user
    // sees it.
    auto* bar = qobject_cast<QTabBar*>(Widget("tstMain"));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(6).center());
    ASSERT_TRUE(box->isVisible());
    if (const char* shots = std::getenv("QUORVANE_SCREENSHOTS")) {
        window.grab().save(QString(shots) + "/unshown-mark.png");
    }

    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    ASSERT_EQ(model.Get("chkMoonWalk").value, 1);
    EXPECT_TRUE(MarkOn(box)->isHidden());
    EXPECT_EQ(box->toolTip(), tipBefore);
    EXPECT_FALSE(Description(box).contains("0x5A"));
    EXPECT_EQ(box->geometry(), place);
}

}  // namespace
}  // namespace quorvane
