#pragma once

#include <QMainWindow>

#include "controls/control_model.h"
#include "controls/gui_services.h"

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

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    ControlModel& m_model;
    ModelView* m_view;
    bool m_placed = false;
};

}  // namespace quorvane
