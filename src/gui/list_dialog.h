#pragma once

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "window/gui_services.h"

class QTreeWidget;

namespace quorvane {

class PictureView;

// The modal list that ChooseFromList shows: one row per choice in two columns under
// their headings, the first row selected and the list focused, so that Enter opens it
// at once. Enter, a double click or Open accept the selected row; Escape or Cancel
// choose nothing. Where rows keep pictures of the game, each row shows its own small,
// and the selected row's is shown large beside the list, as emulators show their
// slots.
class ListDialog : public QDialog {
    Q_OBJECT
  public:
    ListDialog(const std::string& title, const ListRow& headings, const std::vector<ListRow>& rows,
               QWidget* parent);

    // The row chosen, once the dialog was accepted.
    std::optional<size_t> ChosenRow() const;
    QTreeWidget* List() const { return m_list; }
    // The selected row's picture; null where no row keeps one.
    PictureView* Picture() const { return m_picture; }

  private:
    QTreeWidget* m_list;
    PictureView* m_picture = nullptr;
};

}  // namespace quorvane
