#include "gui/control_widgets.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr double kTwipsPerPixel = 15.0;

// The original window was laid out in an 8-point dialog font narrower than the
// platform's sans-serif: a semi-condensed face, or a synthesised one, keeps its
// captions inside the sizes they were given.
constexpr double kStandardPointSize = 8.0;
constexpr int kStandardStretch = QFont::SemiCondensed;

// A caption's font is narrowed in steps of stretch.
constexpr int kStretchStep = 4;
// The unshown mark's side, in pixels, and its colour: a warning's orange, seen on
// light and dark backgrounds alike.
constexpr qreal kUnshownMarkSide = 9;
constexpr QRgb kUnshownMarkColour = qRgb(0xE0, 0x5A, 0x00);

// The last line's descent may touch the edge, as it did in the original controls.
constexpr int kHeightSlack = 2;

QString WithoutAccessKeys(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        plain += caption[i];
    }
    return plain;
}

// Breaks each line of the caption at blanks into lines no wider than the width; a
// word wider than that keeps a line of its own.
QStringList WrapToWidth(const QString& caption, const QFontMetricsF& metrics, int width) {
    auto fits = [&](const QString& text) {
        return metrics.horizontalAdvance(WithoutAccessKeys(text)) <= width;
    };
    QStringList lines;
    for (const QString& paragraph : caption.split(u'\n')) {
        if (fits(paragraph)) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && !fits(longer)) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines;
}

// Qt does not remember a family it lacks: each question about one goes through
// fontconfig's substitution again, about 0.2 ms, and the window's controls ask about
// the same family a few dozen times while it is built.
bool HasFamily(const QString& family) {
    static QHash<QString, bool> known;
    auto found = known.constFind(family);
    if (found == known.cend()) {
        found = known.insert(family, QFontDatabase::hasFamily(family));
    }
    return *found;
}

}  // namespace

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect ControlRect(const Control& control) {
    if (control.kind == Kind::Line) {
        return QRect(QPoint(TwipsToPixels(control.x1), TwipsToPixels(control.y1)),
                     QPoint(TwipsToPixels(control.x2), TwipsToPixels(control.y2)))
            .normalized();
    }
    return QRect(TwipsToPixels(control.left), TwipsToPixels(control.top),
                 TwipsToPixels(control.width), TwipsToPixels(control.height));
}

QString WidgetName(const Control& control) {
    QString name = QString::fromStdString(control.name);
    if (control.index != kNoIndex) {
        name += QStringLiteral("_%1").arg(control.index);
    }
    return name;
}

QString AccessibleText(const Control& control) {
    if (!control.caption.empty()) {
        return WithoutAccessKeys(QString::fromStdString(control.caption));
    }
    return QString::fromStdString(control.toolTipText);
}

FittedCaption FitCaption(const QString& caption, const QFont& font, QSize room) {
    FittedCaption fitted{caption, font};
    int stretch = font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
    for (;; stretch -= kStretchStep) {
        fitted.font.setStretch(stretch);
        const QFontMetricsF metrics(fitted.font);
        const QStringList lines = WrapToWidth(caption, metrics, room.width());
        fitted.text = lines.join(u'\n');
        const qreal height =
            static_cast<qreal>(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
        const bool fits = std::ranges::all_of(lines, [&](const QString& line) {
            return metrics.horizontalAdvance(WithoutAccessKeys(line)) <= room.width();
        });
        if ((fits && (lines.size() == 1 || height <= room.height() + kHeightSlack)) ||
            stretch - kStretchStep < kNarrowestCaptionStretch) {
            return fitted;
        }
    }
}

QFont StandardFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kStandardPointSize);
    font.setStretch(kStandardStretch);
    return font;
}

QFont ControlFont(const Control& control, const QFont& standard) {
    QFont font = standard;
    const QString family = QString::fromStdString(control.fontName);
    if (!family.isEmpty() && HasFamily(family)) {
        font.setFamily(family);
        font.setStretch(QFont::AnyStretch);
    }
    if (control.fontSize > 0) {
        font.setPointSizeF(control.fontSize);
    }
    return font;
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRegion uncovered(rect());
    bool above = false;
    for (QObject* sibling : parentWidget()->children()) {
        auto* widget = qobject_cast<QWidget*>(sibling);
        if (widget == this) {
            above = true;
        } else if (above && widget != nullptr && !widget->isHidden() &&
                   qobject_cast<QLabel*>(widget) == nullptr &&
                   qobject_cast<LineWidget*>(widget) == nullptr) {
            uncovered -= widget->geometry().translated(-pos());
        }
    }
    painter.setClipRegion(uncovered);
    painter.fillRect(rect(), palette().color(QPalette::Shadow));
}

void PictureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(contentsRect(), pixmap());
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
}

UnshownMark::UnshownMark(QWidget* control) : QWidget(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void UnshownMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min<qreal>(height(), kUnshownMarkSide);
    const QPointF corner(width(), 0);
    const QPointF triangle[] = {corner, corner - QPointF(side, 0), corner + QPointF(0, side)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kUnshownMarkColour));
    painter.drawPolygon(triangle, 3);
}

void ShowUnshownMark(QWidget& control, bool shown) {
    auto* mark = control.findChild<UnshownMark*>(QString(), Qt::FindDirectChildrenOnly);
    if (mark == nullptr) {
        if (!shown) {
            return;
        }
        mark = new UnshownMark(&control);
    }
    mark->setGeometry(control.rect());
    mark->raise();
    mark->setVisible(shown);
}

void TabPane::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

}  // namespace quorvane
