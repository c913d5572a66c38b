#pragma once

#include <QWidget>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "controls/control_model.h"

class QAction;
class QMenu;
class QMenuBar;

namespace quorvane {

// Draws every control of a model with one widget per control, chosen by kind, and
// keeps the widgets in step with the model: user actions go into the model's input
// delivery, and every model change redraws its widget under a signal blocker. No
// widget carries rules of its own.
//
// Containers stay enabled in Qt even when the model disables them, so that their
// controls keep drawing their own state; a control takes no input, by mouse, key or
// focus, while the model says it does not.
class ModelView : public QWidget {
    Q_OBJECT
  public:
    // Menu entries go into the menu bar; without one they are not drawn.
    ModelView(ControlModel& model, QMenuBar* menuBar, QWidget* parent = nullptr);
    ~ModelView() override;

    // A control on a panel not shown yet gets its widget, and its panel's others
    // theirs, when first asked for.
    QWidget* WidgetOf(const Control& control);
    QAction* ActionOf(const Control& control) const;

  signals:
    void WindowCaptionChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* Find(const Control& control) const;
    bool Builds(const Control* container) const;
    void BuildContents();
    void AddWidget(Control& control);
    QWidget* CreateWidget(Control& control, QWidget* parent);
    QWidget* CreateTabStrip(Control& strip, QWidget* parent);
    void AddMenu(Control& entry, QMenuBar* menuBar);
    void StackWidgets();
    void ApplyTabOrder();
    // The tab strip whose panel holds the control, or the strip itself.
    const Control* StripOf(const Control& control);
    // Ctrl+Tab and its kin: the next or previous tab of the strip that holds the focus.
    bool StepTab(const Control& focused, int step);

    void Refresh(Control* control);
    void Sync(Control& control);
    void SyncMenu(Control& entry);
    void SyncInput(const Control& control);
    // What a screen reader names the control: its caption, the label beside a number
    // box, a frame's heading, or a name for what a picture shows.
    QString SpokenText(const Control& control);
    void LinkLabels();
    void OnFocusChanged(QWidget* now);

    ControlModel& m_model;
    std::unordered_map<const Control*, QWidget*> m_widgets;
    std::unordered_map<const QObject*, Control*> m_controls;
    std::unordered_map<const Control*, QWidget*> m_panes;
    std::unordered_map<const Control*, QMenu*> m_menus;
    std::unordered_map<const Control*, QAction*> m_actions;
    std::unordered_set<const Control*> m_containers;
    // Containers hidden when the view was made: their controls get widgets only once
    // the container is first shown, since most of the window sits on unselected tabs.
    std::unordered_set<const Control*> m_unbuilt;
    QMetaObject::Connection m_focusConnection;
    // The model has no way to unsubscribe: its observer holds this only weakly.
    std::shared_ptr<ModelView*> m_self;
};

}  // namespace quorvane
