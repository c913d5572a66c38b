/*
 * Gives Qt's accessibility its own interfaces for three of the window's widget classes through a
 * factory. OptionButton gets a radio-button interface that reports its checked state and turns
 * toggle and press actions into clicks; LineWidget and UnshownMark get an interface marked
 * invisible. Any other class gets nullptr, leaving it to Qt.
 */
#include "gui/accessible_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "gui/control_widgets.h"

namespace quorvane {

namespace {

class OptionButtonInterface : public QAccessibleWidget {
  public:
    explicit OptionButtonInterface(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    // Checkable and checked are set from the button itself.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // Only an empty name falls back to the caption, with every '&' removed and line breaks as
        // blanks: "&Missiles\nOn" gives "Missiles On".
        if (t == QAccessible::Name && text.isEmpty()) {
            text = Button()->text().remove(u'&').replace(u'\n', u' ');
        }
        return text;
    }

    QStringList actionNames() const override {
        QStringList names{toggleAction()};
        names << QAccessibleWidget::actionNames();
        return names;
    }

    // The user's click, whose rule in the model decides what is chosen.
    void doAction(const QString& action) override {
        // A disabled button ignores every action; toggle and press both go through click(), as a
        // mouse click would.
        if (!widget()->isEnabled()) {
            return;
        }
        if (action == toggleAction() || action == pressAction()) {
            Button()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

  private:
    // The cast holds because Interface builds this only for OptionButton, a QRadioButton.
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// Decoration: a drawn line, or the mark over a control whose own description says
// what the mark says.
class DecorationInterface : public QAccessibleWidget {
  public:
    DecorationInterface(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Invisible, so assistive technology passes over it.
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* Interface(const QString& className, QObject* object) {
    // Matched by exact class name, so a subclass with its own meta-object name falls through.
    if (className == QLatin1String(OptionButton::staticMetaObject.className())) {
        return new OptionButtonInterface(static_cast<QRadioButton*>(object));
    }
    if (className == QLatin1String(LineWidget::staticMetaObject.className())) {
        return new DecorationInterface(static_cast<QWidget*>(object), QAccessible::Separator);
    }
    if (className == QLatin1String(UnshownMark::staticMetaObject.className())) {
        return new DecorationInterface(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    // A function-local static runs its initialiser once, so repeat calls never install the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(&Interface);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvane
