/*
 * Checks, at the scale factors a desktop offers, how the widgets that ModelView builds from the
 * window tables draw: every uncovered line leaves a shadow-coloured pixel within its rows,
 * pictures scale without blended colours, check and option indicators fit inside their controls,
 * and tab captions use the standard font with little padding. The fixture fills the model with
 * BuildWindow, makes a view over it and asks the view for every control's widget; each test then
 * renders or measures those widgets. Render draws a widget into an image whose device pixel ratio
 * is the scale, optionally shifted down so that it lands on fractional device rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "gui/control_widgets.h"
#include "gui/model_view.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

// The scale factors a desktop commonly offers.
constexpr double kScales[] = {1.0, 1.25, 1.5, 2.0};

// The widget as a display of the scale draws it, on a transparent ground, `down`
// pixels below the top: a widget whose place in the window scales to half a device
// pixel is drawn from there.
QImage Render(QWidget& widget, double scale, int down = 0) {
    // Rounded up so that no partial device row is cut off: a widget 10 high with down 1 at scale
    // 1.25 needs ceil(13.75) = 14 rows.
    QImage image(QSize(static_cast<int>(std::ceil(widget.width() * scale)),
                       static_cast<int>(std::ceil((widget.height() + down) * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render paints in logical pixels and Qt scales them to device pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, without DrawWindowBackground, so the transparent fill stays
    // wherever the widget paints nothing; at scale 1.5 an offset of 1 puts the widget's top at
    // device row 1.5.
    widget.render(&image, QPoint(0, down), QRegion(), QWidget::DrawChildren);
    return image;
}

class ScaledDrawingTest : public ::testing::Test {
  protected:
    ScaledDrawingTest() {
        BuildWindow(model);
        view = std::make_unique<ModelView>(model, &menuBar);
        // The view is asked for every control's widget before any test runs; the results are not
        // kept here.
        for (const auto& control : model.Controls()) {
            view->WidgetOf(*control);
        }
    }

    // Whether a sibling stacked above the line, other than a label, picture or line,
    // covers the point, as a control covered the lines beneath it.
    bool Covered(QWidget* line, QPoint point) {
        bool above = false;
        // A parent's children are listed lowest first in stacking order, so only those after the
        // line lie above it; the flag turns on at the line itself.
        for (QObject* sibling : line->parentWidget()->children()) {
            auto* widget = qobject_cast<QWidget*>(sibling);
            if (widget == line) {
                above = true;
            } else if (above && widget != nullptr && !widget->isHidden() &&
                       qobject_cast<QLabel*>(widget) == nullptr &&
                       qobject_cast<LineWidget*>(widget) == nullptr &&
                       widget->geometry().contains(point)) {
                return true;
            }
        }
        return false;
    }

    ControlModel model;
    QMenuBar menuBar;
    std::unique_ptr<ModelView> view;
};

TEST_F(ScaledDrawingTest, LinesAreDrawnAtEveryScale) {
    for (double scale : kScales) {
        for (int down : {0, 1, 2, 3}) {
            // Counts the lines actually checked at this scale and offset, so the total also proves
            // that covered lines were the only ones skipped.
            int drawn = 0;
            for (const auto& control : model.Controls()) {
                if (control->kind != Kind::Line) {
                    continue;
                }
                SCOPED_TRACE(control->name + " at " + std::to_string(scale) + ", " +
                             std::to_string(down) + " down");
                QWidget* line = view->WidgetOf(*control);
                QWidget* panel = line->parentWidget();
                const QImage image = Render(*panel, scale, down);
                const QColor shadow = line->palette().color(QPalette::Shadow);
                const QPoint middle = line->geometry().center();
                if (Covered(line, middle)) {
                    continue;
                }
                ++drawn;
                bool found = false;
                // The search band widens outward: a line at y 9, 1 high, with down 2 at scale 1.25
                // has lineTop 11, top floor(13.75) = 13 and bottom ceil(15) = 15, so rows 13 and
                // 14 are searched.
                const int lineTop = line->y() + down;
                const int top = static_cast<int>(std::floor(lineTop * scale));
                const int bottom = static_cast<int>(std::ceil((lineTop + line->height()) * scale));
                // The middle's x is truncated to a device column.
                const int x = static_cast<int>(middle.x() * scale);
                for (int y = top; y < bottom; ++y) {
                    // One row in exactly the shadow colour is enough, whichever row rounding put
                    // the line on.
                    found = found || image.pixel(x, y) == shadow.rgba();
                }
                EXPECT_TRUE(found);
            }
            // The two lines of "Pictures" lie wholly under its frames, at any scale.
            EXPECT_EQ(drawn, 11);
        }
    }
}

TEST_F(ScaledDrawingTest, PicturesAreScaledPixelForPixelWithoutSmoothing) {
    for (const auto& control : model.Controls()) {
        if (control->kind != Kind::Image) {
            continue;
        }
        auto* picture = qobject_cast<QLabel*>(view->WidgetOf(*control));
        ASSERT_NE(picture, nullptr);
        const QImage source =
            picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The pixmap already has the label's size, so any scaling comes from the render alone.
        ASSERT_EQ(source.size(), picture->size()) << control->name;
        // Transparent is allowed because the render's ground is transparent.
        QSet<QRgb> colours{qRgba(0, 0, 0, 0)};
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                colours.insert(source.pixel(x, y));
            }
        }
        for (double scale : kScales) {
            SCOPED_TRACE(control->name + " at " + std::to_string(scale));
            const QImage image = Render(*picture, scale);
            int blended = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Any pixel whose colour the source lacks counts, and smoothing would produce
                    // such blends between neighbours.
                    blended += colours.contains(image.pixel(x, y)) ? 0 : 1;
                }
            }
            EXPECT_EQ(blended, 0) << "pixels of colours the picture does not hold";
            if (scale == 2.0) {
                // At scale 2, device pixel (21, 31) lies in logical (10.5, 15.5), which has to
                // come from source pixel (10, 15) when each source pixel is simply doubled.
                EXPECT_EQ(image.pixel(21, 31), source.pixel(10, 15));
            }
        }
    }
}

TEST_F(ScaledDrawingTest, CheckAndOptionIndicatorsLieWhollyInsideTheirControls) {
    int buttons = 0;
    for (const auto& control : model.Controls()) {
        if (control->kind != Kind::CheckBox && control->kind != Kind::OptionButton) {
            continue;
        }
        SCOPED_TRACE(control->name);
        auto* button = qobject_cast<QAbstractButton*>(view->WidgetOf(*control));
        ASSERT_NE(button, nullptr);
        ++buttons;
        // The option is filled from the button and its text, and the button's own style is asked
        // for the indicator rectangle it would use.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = control->kind == Kind::CheckBox;
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option,
            button);
        EXPECT_TRUE(button->rect().contains(indicator))
            << indicator.y() << "+" << indicator.height() << " in " << button->height();
        // Smaller than the style's only where the control is lower than that.
        const int usual = QApplication::style()->pixelMetric(
            check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight);
        // For example, with a usual height of 13, a button 10 high expects 10 and one 17 high
        // expects 13.
        EXPECT_EQ(indicator.height(), std::min(usual, button->height()));
    }
    // Every check box and option button in the window is checked: 56 of the first and 32 of the
    // second.
    EXPECT_EQ(buttons, 56 + 32);
}

TEST_F(ScaledDrawingTest, TabCaptionsUseTheWindowsFontWithTheSmallestPadding) {
    for (const TabStripRow& row : TabStripTable()) {
        SCOPED_TRACE(std::string(row.name));
        auto* bar = qobject_cast<QTabBar*>(view->WidgetOf(model.Get(row.name)));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->font(), StandardFont());
        const QFontMetrics metrics(bar->font());
        QStyle* style = QApplication::style();
        // The padding is the frame width plus the focus margin, on each side: a frame of 2 and a
        // margin of 4 give 12.
        const int padding = 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                 style->pixelMetric(QStyle::PM_FocusFrameHMargin));
        // A pixel more where the style rounds the caption's width up.
        for (int i = 0; i < bar->count(); ++i) {
            EXPECT_LE(bar->tabRect(i).width(),
                      metrics.horizontalAdvance(bar->tabText(i)) + padding + 1)
                << bar->tabText(i).toStdString();
        }
    }
    // The right strip's four captions all fit.
    QTabBar* right = qobject_cast<QTabBar*>(view->WidgetOf(model.Get("tstGroup2")));
    // Index 3 is the fourth and last caption; its right edge stays within the bar.
    EXPECT_LE(right->tabRect(3).right(), right->width());
}

}  // namespace
}  // namespace quorvane
