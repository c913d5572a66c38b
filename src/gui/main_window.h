#pragma once

#include <QMainWindow>

#include <functional>

#include "controls/control_model.h"
#include "window/gui_services.h"

namespace quorvane {

class ModelView;

// The editor's one window: the model's menus in the menu bar and its controls in a
// client area of the original fixed size, the model's caption as title. F1 opens
// the help; closing asks the model, whose rule may cancel.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(ControlModel& model, GuiServices& gui, QWidget* parent = nullptr);

    ModelView* View() const { return m_view; }

    // A local file dropped on the window is handed to `open`, once the drop is over.
    void OpenDroppedFilesWith(std::function<void(const ChosenFile&)> open);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    ControlModel& m_model;
    ModelView* m_view;
    bool m_placed = false;
    std::function<void(const ChosenFile&)> m_openDropped;
};

}  // namespace quorvane
