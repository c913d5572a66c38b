/*
 * Turns a state's picture into Qt images and draws it, either in a fixed-size label or as a list
 * icon. ImageOf copies the packed pixels into an opaque RGB32 image, and Fitted and PixmapFor
 * scale that image to a size in device pixels, so PictureView and PictureIcon share one scaling
 * rule. PictureView keeps the unscaled image and redraws it on each resize. Where the picture is
 * absent or damaged, it shows words instead.
 */
#include "gui/picture_view.h"

#include <algorithm>

#include <QPixmap>
#include <QResizeEvent>

namespace quorvane {

QImage ImageOf(const Picture& picture) {
    // The widened product avoids 32-bit overflow. A pixel count that differs from width times
    // height gives a null image, which callers treat as no picture; for example, 4 by 3 needs
    // exactly 12 pixels.
    if (picture.pixels.size() != size_t{picture.width} * picture.height || picture.width == 0) {
        return {};
    }
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height),
                 QImage::Format_RGB32);
    for (uint32_t y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        const uint32_t* row = picture.pixels.data() + size_t{y} * picture.width;
        for (uint32_t x = 0; x < picture.width; ++x) {
            // Only the low 24 bits of each source pixel carry colour, and the top byte is forced
            // to 0xFF as Format_RGB32 expects.
            line[x] = 0xFF000000U | row[x];
        }
    }
    return image;
}

namespace {

// `image` fitted into `size` device pixels, its aspect kept: by whole multiples
// where it fits at least once, so the emulator's pixels stay square and sharp, else
// smoothly down.
QImage Fitted(const QImage& image, QSize size) {
    // Example: a 256×240 image in a 600×500 area gives min(2, 2) = 2, so 512×480; in a 200×200
    // area it gives 0 and falls to smooth scaling.
    const int times = std::min(size.width() / image.width(), size.height() / image.height());
    if (times >= 1) {
        return image.scaled(image.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap PixmapFor(const QImage& image, QSize size, qreal scale) {
    // The target is in device pixels, so a scale of 2 doubles the logical size before fitting, and
    // the ratio set next makes Qt draw the result back at logical size.
    QPixmap pixmap = QPixmap::fromImage(Fitted(image, size * scale));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace

QString PictureMissingText(const PictureFinding& finding) {
    return finding.source == PictureSource::None ? QStringLiteral("No picture")
                                                 : QStringLiteral("Picture missing");
}

QPixmap PictureIcon(const PictureFinding& finding, QSize size, qreal scale) {
    const QImage image = ImageOf(finding.picture);
    if (image.isNull()) {
        return {};
    }
    return PixmapFor(image, size, scale);
}

PictureView::PictureView(QSize size, QWidget* parent) : QLabel(parent) {
    // No frame: the whole of `size` is the picture's, so a picture of that size is
    // drawn pixel for pixel.
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

void PictureView::Show(const PictureFinding& finding) {
    m_image = ImageOf(finding.picture);
    const QString problem = QString::fromStdString(finding.problem);
    setToolTip(problem);
    setAccessibleDescription(problem);
    if (m_image.isNull()) {
        setPixmap({});
        setText(PictureMissingText(finding));
        setAccessibleName(text());
        return;
    }
    setAccessibleName(QStringLiteral("Picture of the game, %1 by %2 pixels")
                          .arg(m_image.width())
                          .arg(m_image.height()));
    Draw();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Draw();
}

void PictureView::Draw() {
    if (!m_image.isNull()) {
        setPixmap(PixmapFor(m_image, contentsRect().size(), devicePixelRatioF()));
    }
}

}  // namespace quorvane
