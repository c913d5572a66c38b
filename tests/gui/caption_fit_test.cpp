#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <cmath>
#include <string>

#include "controls/control_model.h"
#include "editor/editor.h"
#include "gui/main_window.h"
#include "gui/model_view.h"
#include "support/memory_file_system.h"
#include "support/scripted_gui.h"

namespace quorvane {
namespace {

// The scale factors from 100 % to 200 % that a desktop offers.
constexpr const char* kScales[] = {"1", "1.25", "1.5", "1.75", "2"};

// The widest text a number box can be given: as many of its widest character as it
// takes.
QString WidestText(const QLineEdit& edit, const QFontMetricsF& metrics) {
    QString widest = QStringLiteral("0");
    for (QChar c : QStringLiteral("0123456789ABCDEF-")) {
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) {
            widest = c;
        }
    }
    return widest.repeated(edit.maxLength());
}

// Where the text, drawn as the control draws it but with nothing cut off, puts ink
// outside the control's rectangle, in device pixels; an empty rectangle where it
// puts none. A faint edge of antialiasing does not count.
QRect InkOutside(const QWidget& widget, const QRect& room, int flags, const QString& text) {
    constexpr int kMargin = 40;
    constexpr int kFaint = 0x40;
    const qreal scale = widget.devicePixelRatioF();
    const QSize size = widget.size() + QSize(2 * kMargin, 2 * kMargin);
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // Points become as many pixels as on the control.
    image.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(widget.font());
        painter.setPen(Qt::black);
        painter.drawText(room.translated(kMargin, kMargin), flags | Qt::TextDontClip, text);
    }
    const QRect inside(
        QPoint(static_cast<int>(std::floor(kMargin * scale)),
               static_cast<int>(std::floor(kMargin * scale))),
        QPoint(static_cast<int>(std::ceil((kMargin + widget.width()) * scale)) - 1,
               static_cast<int>(std::ceil((kMargin + widget.height()) * scale)) - 1));
    QRect outside;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > kFaint && !inside.contains(x, y)) {
                outside |= QRect(x - inside.left(), y - inside.top(), 1, 1);
            }
        }
    }
    return outside;
}

std::string Describe(const QWidget& widget, const QString& text, const QRect& outside) {
    return widget.objectName().toStdString() + ": \"" + text.toStdString() + "\" has ink at " +
           std::to_string(outside.left()) + "," + std::to_string(outside.top()) + " to " +
           std::to_string(outside.right()) + "," + std::to_string(outside.bottom()) +
           " outside its " + std::to_string(widget.width()) + " x " +
           std::to_string(widget.height());
}

// What of a control's text would be cut off, in words; empty where all of it shows.
std::string CutOff(QWidget& widget) {
    if (auto* label = qobject_cast<QLabel*>(&widget);
        label != nullptr && !label->text().isEmpty()) {
        const int flags =
            static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect outside = InkOutside(*label, label->contentsRect(), flags, label->text());
        return outside.isEmpty() ? std::string() : Describe(*label, label->text(), outside);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect room = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        const QRect outside = InkOutside(
            *button, room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->text());
        return outside.isEmpty() ? std::string() : Describe(*button, button->text(), outside);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(&widget);
        frame != nullptr && !frame->title().isEmpty()) {
        const QFontMetricsF metrics(frame->font(), frame);
        if (metrics.horizontalAdvance(frame->title()) > frame->width()) {
            return frame->objectName().toStdString() + ": the title is wider than the frame";
        }
        return {};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit != nullptr && edit->maxLength() < 10) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? 1 : 0;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        room = room.marginsRemoved(edit->textMargins());
        // A line edit keeps two pixels on either side of its text.
        const QFontMetricsF metrics(edit->font(), edit);
        const QString text = WidestText(*edit, metrics);
        if (metrics.horizontalAdvance(text) > room.width() - 4) {
            return edit->objectName().toStdString() + ": \"" + text.toStdString() +
                   "\" is wider than " + std::to_string(room.width() - 4);
        }
    }
    return {};
}

// At the scale of this run (QT_SCALE_FACTOR), every caption of a label, check box,
// option button and frame, and the longest number a box takes, shows whole in the
// window's font.
TEST(CaptionFitTest, EveryTextShowsWholeAtThisScale) {
    testing::ScriptedGui gui;
    testing::MemoryFileSystem files;
    Editor editor(gui, files);
    ControlModel& model = editor.Model();
    MainWindow window(model, gui);
    int checked = 0;
    for (const auto& control : model.Controls()) {
        QWidget* widget = window.View()->WidgetOf(*control);
        if (widget == nullptr || control->kind == Kind::Image) {
            continue;
        }
        ++checked;
        EXPECT_EQ(CutOff(*widget), "") << "at " << qgetenv("QT_SCALE_FACTOR").toStdString();
    }
    EXPECT_GT(checked, 180);
}

// The same at every scale from 100 % to 200 %, each in a run of its own, as the
// scale is fixed when the program starts.
TEST(CaptionFitTest, EveryTextShowsWholeAtEveryScale) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        GTEST_SKIP() << "runs the scales itself";
    }
    for (const char* scale : kScales) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=CaptionFitTest.EveryTextShowsWholeAtThisScale")});
        ASSERT_TRUE(run.waitForFinished(120000)) << scale;
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitCode(), 0) << "at " << scale << ":\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << scale;
    }
}

}  // namespace
}  // namespace quorvane
