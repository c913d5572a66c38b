/*
 * Builds a modal chooser from a list of ListRow values and reports which row was accepted. The
 * constructor adds rows to a flat tree in the order given, so a row's position in the tree equals
 * its index in the vector; ChosenRow depends on this to turn the current item into a vector index
 * after the dialog closes. A third column appears only when some row has a place, and icons and a
 * large PictureView appear only when some row has a picture. Changes to the current item drive the
 * large picture through a lambda.
 */
#include "gui/list_dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/picture_view.h"

namespace quorvane {

namespace {

// A row's picture: big enough beside the list to tell one scene from another, the
// size of the emulators' own pictures; small in the row itself.
constexpr QSize kPictureSize{256, 240};
// The icon size is set on the tree only when some row has a picture, so lists without pictures
// keep the default row height.
constexpr QSize kRowPictureSize{64, 60};

}  // namespace

ListDialog::ListDialog(const std::string& title, const ListRow& headings,
                       const std::vector<ListRow>& rows, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this)) {
    setWindowTitle(QString::fromStdString(title));
    // The third column, where each row's choice lies, only where a row needs it.
    const bool places = std::any_of(rows.begin(), rows.end(),
                                    [](const ListRow& row) { return !row.place.empty(); });
    QStringList labels{QString::fromStdString(headings.name),
                       QString::fromStdString(headings.detail)};
    if (places) {
        labels.append(QString::fromStdString(headings.place));
    }
    // The column count follows the labels: 2, or 3 when places are shown.
    m_list->setColumnCount(static_cast<int>(labels.size()));
    m_list->setHeaderLabels(labels);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(QString::fromStdString(title));
    const bool pictures = std::any_of(rows.begin(), rows.end(), [](const ListRow& row) {
        return row.picture.source != PictureSource::None;
    });
    if (pictures) {
        m_list->setIconSize(kRowPictureSize);
    }
    for (const ListRow& row : rows) {
        QStringList cells{QString::fromStdString(row.name), QString::fromStdString(row.detail)};
        if (places) {
            cells.append(QString::fromStdString(row.place));
        }
        auto* item = new QTreeWidgetItem(m_list, cells);
        if (pictures) {
            // PictureIcon renders at the widget's device pixel ratio; a null pixmap means no icon
            // could be made, and a drawn placeholder is used instead.
            const QPixmap icon = PictureIcon(row.picture, kRowPictureSize, devicePixelRatioF());
            if (icon.isNull()) {
                // As tall as its neighbours, saying in words what is missing.
                QPixmap blank(kRowPictureSize * devicePixelRatioF());
                blank.setDevicePixelRatio(devicePixelRatioF());
                blank.fill(palette().color(QPalette::Midlight));
                QPainter painter(&blank);
                QFont small = font();
                small.setPointSizeF(small.pointSizeF() * 0.8);
                painter.setFont(small);
                painter.setPen(palette().color(QPalette::Text));
                painter.drawText(QRect(QPoint(0, 0), kRowPictureSize),
                                 Qt::AlignCenter | Qt::TextWordWrap,
                                 PictureMissingText(row.picture));
                painter.end();
                item->setIcon(0, QIcon(blank));
                // The tool tip repeats the missing-picture text and adds ": " and the problem only
                // when the row records one.
                item->setToolTip(0, PictureMissingText(row.picture) +
                                        (row.picture.problem.empty()
                                             ? QString()
                                             : QStringLiteral(": ") +
                                                   QString::fromStdString(row.picture.problem)));
            } else {
                item->setIcon(0, QIcon(icon));
            }
        }
    }
    // The name column takes the spare width and the other columns fit their contents;
    // stretchLastSection is switched off so the last column does not claim that width as well.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < m_list->columnCount(); ++column) {
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    m_list->header()->setStretchLastSection(false);
    // With no rows nothing is current, and ChosenRow returns nothing even after Open.
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
    // Enter on a row, and a double click, open it.
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Open)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    if (pictures) {
        m_picture = new PictureView(kPictureSize, this);
        auto* side = new QHBoxLayout;
        side->addWidget(m_list, 1);
        side->addWidget(m_picture, 0, Qt::AlignTop);
        layout->addLayout(side);
        // rows is captured by copy, so the lambda does not depend on the caller's vector after the
        // constructor returns. The bounds check guards against a current row that has no entry in
        // that copy.
        const auto showSelected = [this, rows] {
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid() && static_cast<size_t>(current.row()) < rows.size()) {
                m_picture->Show(rows[static_cast<size_t>(current.row())].picture);
            }
        };
        connect(m_list, &QTreeWidget::currentItemChanged, this, showSelected);
        // The first row was made current before this connection existed, so no signal fired for
        // it; this call shows its picture at once.
        showSelected();
    } else {
        layout->addWidget(m_list);
    }
    layout->addWidget(buttons);
    // With pictures, tall enough for a few rows beside the large one.
    const int rowsShown = std::min(static_cast<int>(rows.size()), 5);
    // Worked example with places and pictures: width is 600 + 256 + 20 = 876. With 5 or more rows
    // and a 25-pixel header, height is max(240, 5 × 66 + 25) + 70 = 425. Without pictures, the
    // size is 420 or 600 wide and 300 high.
    resize((places ? 600 : 420) + (pictures ? kPictureSize.width() + 20 : 0),
           pictures ? std::max(kPictureSize.height(), rowsShown * (kRowPictureSize.height() + 6) +
                                                          m_list->header()->sizeHint().height()) +
                          70
                    : 300);
    m_list->setFocus();
}

// The current row counts only if the dialog was accepted. Because rows were inserted in order, the
// tree row equals the index into the constructor's vector.
std::optional<size_t> ListDialog::ChosenRow() const {
    const QModelIndex current = m_list->currentIndex();
    if (result() != QDialog::Accepted || !current.isValid()) {
        return std::nullopt;
    }
    return static_cast<size_t>(current.row());
}

}  // namespace quorvane
