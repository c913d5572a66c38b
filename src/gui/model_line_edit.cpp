#include "gui/model_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include <memory>

namespace quorvane {

namespace {

constexpr char16_t kLastLatin1 = 0xFF;

// Keys that would make a line edit change its text by itself, beyond typing,
// Backspace and Delete; the original text box had none of them.
bool IsOwnEditingKey(QKeyEvent* event) {
    for (QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (event->matches(key)) {
            return true;
        }
    }
    return false;
}

bool IsPrintable(const QString& text) {
    for (QChar character : text) {
        if (!character.isPrint()) {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace

ModelLineEdit::ModelLineEdit(ControlModel& model, Control& box, QWidget* parent)
    : QLineEdit(parent), m_model(model), m_box(box) {
    // Dropped text would bypass the model. Qt's own maximum length stays unset: the
    // model's MaxLength limits typing only, and a rule may set a longer text.
    setAcceptDrops(false);
}

bool ModelLineEdit::event(QEvent* event) {
    // The window's shortcuts win over the box's own keys, as menu accelerators did
    // in the original program: an unaccepted override lets Ctrl+A reach About.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void ModelLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool command =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    switch (event->key()) {
        case Qt::Key_Backspace:
            SyncSelection();
            m_model.TypeCharacter(m_box, '\b');
            return;
        case Qt::Key_Delete:
            if (shift && !command) {
                Cut();
            } else {
                Delete();
            }
            return;
        case Qt::Key_Insert:
            if (shift && !command) {
                Paste(QApplication::clipboard()->text());
                return;
            }
            break;
        default:
            break;
    }
    if (IsOwnEditingKey(event)) {
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Control characters, clipboard keys among them, and command combinations type
    // nothing, as the original key filter dropped them.
    if (!command && IsPrintable(text)) {
        Type(text);
    }
}

void ModelLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    Type(event->commitString());
    event->accept();
}

void ModelLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        Paste(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void ModelLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(event->globalPos());
}

QMenu* ModelLineEdit::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const bool selected = hasSelectedText();
    menu->addAction(tr("Cu&t"), this, &ModelLineEdit::Cut)->setEnabled(selected);
    menu->addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(selected);
    menu->addAction(tr("&Paste"), this, [this] { Paste(QApplication::clipboard()->text()); })
        ->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addAction(tr("&Delete"), this, &ModelLineEdit::Delete)->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(tr("Select &All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    return menu;
}

void ModelLineEdit::SyncSelection() {
    if (hasSelectedText()) {
        m_model.SetSelection(m_box, selectionStart(), selectionLength());
    } else {
        m_model.SetSelection(m_box, cursorPosition(), 0);
    }
}

void ModelLineEdit::Type(const QString& text) {
    SyncSelection();
    for (QChar character : text) {
        if (character.unicode() <= kLastLatin1) {
            m_model.TypeCharacter(m_box, static_cast<char>(character.unicode()));
        }
    }
}

void ModelLineEdit::Paste(const QString& text) {
    // A single-line box takes the clipboard's first line.
    const QString line = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    SyncSelection();
    m_model.Paste(m_box, line.toLatin1().toStdString());
}

void ModelLineEdit::Delete() {
    SyncSelection();
    m_model.PressDelete(m_box);
}

void ModelLineEdit::Cut() {
    if (!hasSelectedText()) {
        return;
    }
    copy();
    Delete();
}

}  // namespace quorvane
