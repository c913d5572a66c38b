#pragma once

#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include "controls/control.h"

class QPaintEvent;

namespace quorvane {

int TwipsToPixels(int twips);

// Where a control's widget lies in its container's widget, in pixels: the bounding
// box of the end points for a line.
QRect ControlRect(const Control& control);

// The widget's object name: the control's name, with "_<index>" for array members.
QString WidgetName(const Control& control);

// The caption as a screen reader should say it: without access-key ampersands, or
// the tool tip when there is no caption.
QString AccessibleText(const Control& control);

// A caption fitted into the room the window's tables give it: broken at blanks into
// lines, as the original controls wrapped a caption too long for one line, in a font
// narrowed as far as needed, within a limit, for the lines to fit. The tables were
// laid out for a narrower font than most platforms have.
struct FittedCaption {
    QString text;
    QFont font;
};
FittedCaption FitCaption(const QString& caption, const QFont& font, QSize room);
// The limit, as a font stretch: narrower text would be hard to read.
inline constexpr int kNarrowestCaptionStretch = 70;

// The window's standard dialog font: the platform's sans-serif at a size that fits
// the captions into the sizes the window was laid out for.
QFont StandardFont();

// The control's own font, or the standard one; a family the platform lacks falls
// back to the standard sans-serif at the same point size.
QFont ControlFont(const Control& control, const QFont& standard);

// A drawn line in the system's dark three-dimensional shadow colour. Controls that
// were windows of their own covered the lines beneath them: the line leaves out the
// siblings stacked above it other than labels, pictures and lines. The window's lines
// are all horizontal: the line fills its one-pixel-high widget, which a scaled
// display draws at least one device pixel high.
class LineWidget : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A fixed picture, stretched to its size pixel for pixel without smoothing, so that
// the pixel art stays crisp at any scale.
class PictureLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// An option button whose group the model keeps: Qt leaves the other buttons alone,
// and a screen reader still hears a radio button (accessible_widgets.h).
class OptionButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit OptionButton(QWidget* parent);
};

// The mark over a control whose bytes hold what it cannot show: a small triangle in
// its top right-hand corner, as wide as the control is high at most. A child of the
// control, over all of it, it leaves the control's place and size as they are, and
// the mouse and assistive technology pass through it: the control's tool tip and
// description say what it marks.
class UnshownMark : public QWidget {
    Q_OBJECT
  public:
    explicit UnshownMark(QWidget* control);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows the mark over `control`, or hides it.
void ShowUnshownMark(QWidget& control, bool shown);

// The client area of a tab strip: a tab-widget frame under its tab bar.
class TabPane : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvane
