#pragma once

#include <QLineEdit>

#include "controls/control_model.h"

class QMenu;

namespace quorvane {

// A text box that never edits its own text: typed characters, Backspace, Delete,
// cut and paste become the model's input, whose rules may change or drop them, and
// the view draws the model's text back. The text holds one Latin-1 character per
// byte of the model's text, so the model's caret counts the same characters.
class ModelLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    ModelLineEdit(ControlModel& model, Control& box, QWidget* parent);

    // The context menu, built for each request with its edits going to the model;
    // the caller deletes it.
    QMenu* CreateContextMenu();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void SyncSelection();
    void Type(const QString& text);
    void Paste(const QString& text);
    void Delete();
    void Cut();

    ControlModel& m_model;
    Control& m_box;
};

}  // namespace quorvane
