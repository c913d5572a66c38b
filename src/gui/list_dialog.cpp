#include "gui/list_dialog.h"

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
    m_list->setColumnCount(2);
    m_list->setHeaderLabels(
        {QString::fromStdString(headings.name), QString::fromStdString(headings.detail)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(QString::fromStdString(title));
    for (const ListRow& row : rows) {
        new QTreeWidgetItem(m_list,
                            {QString::fromStdString(row.name), QString::fromStdString(row.detail)});
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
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
    resize(420, 300);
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
