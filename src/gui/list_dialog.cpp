#include "gui/list_dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvane {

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
    m_list->setColumnCount(static_cast<int>(labels.size()));
    m_list->setHeaderLabels(labels);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(QString::fromStdString(title));
    for (const ListRow& row : rows) {
        QStringList cells{QString::fromStdString(row.name), QString::fromStdString(row.detail)};
        if (places) {
            cells.append(QString::fromStdString(row.place));
        }
        new QTreeWidgetItem(m_list, cells);
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < m_list->columnCount(); ++column) {
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    m_list->header()->setStretchLastSection(false);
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
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(places ? 600 : 420, 300);
    m_list->setFocus();
}

std::optional<size_t> ListDialog::ChosenRow() const {
    const QModelIndex current = m_list->currentIndex();
    if (result() != QDialog::Accepted || !current.isValid()) {
        return std::nullopt;
    }
    return static_cast<size_t>(current.row());
}

}  // namespace quorvane
