/*
 * Wraps a fresh copy of the running application's style in a proxy that overrides two kinds of
 * pixel metric and passes every other query through unchanged. WindowStyle builds that proxy once,
 * on the first call, and gives it to the application object.
 */
#include "gui/window_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace quorvane {

namespace {

class FittedStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                // A widget shorter than the indicator caps it: for example, a 16-pixel indicator
                // on a 13-pixel-high box returns 13. With no widget, the base size is kept.
                return widget != nullptr ? std::min(size, widget->height()) : size;
            case PM_TabBarTabHSpace:
                if (qobject_cast<const QTabBar*>(widget) != nullptr) {
                    // Only tab bars get the trimmed horizontal space, twice the frame width plus
                    // the focus margin; other widgets keep the base metric.
                    return 2 * (QProxyStyle::pixelMetric(PM_DefaultFrameWidth, option, widget) +
                                QProxyStyle::pixelMetric(PM_FocusFrameHMargin, option, widget));
                }
                return size;
            default:
                return size;
        }
    }
};

}  // namespace

QStyle* WindowStyle() {
    static QStyle* const style = [] {
        // Needs an existing application object, since it reads the current style's name and
        // parents to qApp, so the proxy is deleted with the application.
        auto* fitted = new FittedStyle(QStyleFactory::create(QApplication::style()->name()));
        fitted->setParent(qApp);
        return fitted;
    }();
    return style;
}

}  // namespace quorvane
