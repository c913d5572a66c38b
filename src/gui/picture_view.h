#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>

#include "document/pictures/state_picture.h"

namespace quorvane {

// The picture as Qt draws it: one pixel for each of the picture's.
QImage ImageOf(const Picture& picture);

// A state's picture at a fixed size: scaled up by whole pixels where it fits twice or
// more, so the emulator's pixels stay sharp, and smoothly down where it does not fit.
// A state without one says so in words, and a damaged one gives the reason as its
// tooltip and to the screen reader.
class PictureView : public QLabel {
    Q_OBJECT
  public:
    // `size` in the window's own units, as at 100 %.
    PictureView(QSize size, QWidget* parent);

    void Show(const PictureFinding& finding);
    const QImage& Image() const { return m_image; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Draw();

    QImage m_image;
};

// The words a row or a window shows in place of a picture.
QString PictureMissingText(const PictureFinding& finding);

// A picture cut down to an icon of `size` for a list's rows, sharp at the screen's
// scale; a null pixmap where the state has none.
QPixmap PictureIcon(const PictureFinding& finding, QSize size, qreal scale);

}  // namespace quorvane
