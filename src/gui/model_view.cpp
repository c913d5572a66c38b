/*
 * Mirrors a ControlModel in Qt widgets: one widget per non-menu control, parented to its
 * container's widget, and one action or submenu per menu entry. User input becomes model calls
 * (Click, SelectTab, MoveFocus and the text box's edits). The model's subscription calls Refresh,
 * and Sync writes the control's state back into its widget with signals blocked. The contents of
 * containers that start hidden are built lazily, when the container becomes visible or WidgetOf
 * asks for one of their controls. Every build ends with StackWidgets, ApplyTabOrder and
 * LinkLabels. An event filter on every widget drops input the model refuses and steps tab strips
 * on Ctrl+Tab.
 */
#include "gui/model_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <ranges>
#include <vector>

#include "gui/accessible_widgets.h"
#include "gui/control_widgets.h"
#include "gui/model_line_edit.h"
#include "gui/qt_resources.h"
#include "gui/window_style.h"
#include "window/spoken_names.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

constexpr std::string_view kSeparatorCaption = "-";

// These are the only kinds that SyncInput and ApplyTabOrder touch; all other widgets keep their
// default focus policy.
bool IsFocusable(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton ||
           kind == Kind::TabStrip;
}

// Containers that the model may disable without greying what they hold.
bool IsContainer(Kind kind) {
    return kind == Kind::PictureBox || kind == Kind::Frame;
}

// Labels, lines and pictures were drawn on their container's own surface, beneath
// every control that is a window of its own.
bool IsGraphical(Kind kind) {
    return kind == Kind::Label || kind == Kind::Line || kind == Kind::Image;
}

// +1 for the next tab of a strip, -1 for the previous one, 0 for any other key.
int TabStep(const QKeyEvent& key) {
    // The keypad flag is masked out, so a key that carries it still matches the plain combinations
    // below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_PageDown:
                return 1;
            case Qt::Key_PageUp:
                return -1;
            default:
                return 0;
        }
    }
    // Ctrl+Shift+Tab can arrive as Key_Backtab rather than Key_Tab, so both mean the previous tab.
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)) {
        return -1;
    }
    return 0;
}

// These are the event types the filter swallows for a control whose model takes no input.
bool IsInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

// The width that a check box or option button leaves for its caption.
int CaptionWidth(const QAbstractButton& button, Kind kind) {
    // The button's own style is queried; it may be WindowStyle for buttons too short for the
    // platform indicator, so the width matches what is drawn.
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle::SubElement contents =
        kind == Kind::CheckBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(contents, &option, &button).width();
}

}  // namespace

ModelView::ModelView(ControlModel& model, QMenuBar* menuBar, QWidget* parent)
    : QWidget(parent), m_model(model), m_self(std::make_shared<ModelView*>(this)) {
    LoadResources();
    InstallAccessibleInterfaces();
    setFont(StandardFont());
    // All containers are collected before anything is built, so AddWidget can mark hidden
    // containers as unbuilt and AddMenu can tell submenus from plain entries.
    for (const auto& control : model.Controls()) {
        if (control->container != nullptr) {
            m_containers.insert(control->container);
        }
    }
    // Builds skips a control whose container has no widget yet or is still unbuilt; such controls
    // are added later by BuildContents.
    for (const auto& control : model.Controls()) {
        if (control->kind == Kind::Menu) {
            if (menuBar != nullptr) {
                AddMenu(*control, menuBar);
            }
        } else if (Builds(control->container)) {
            AddWidget(*control);
        }
    }
    StackWidgets();
    ApplyTabOrder();
    LinkLabels();
    // Focus policies need every widget in place, because TakesInput may depend on other controls.
    for (const auto& control : model.Controls()) {
        SyncInput(*control);
    }
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    // Once m_self is reset, lock() fails and model changes no longer reach the view.
    std::weak_ptr<ModelView*> self = m_self;
    model.Subscribe([self](Control* control) {
        if (std::shared_ptr<ModelView*> view = self.lock()) {
            (*view)->Refresh(control);
        }
    });
}

ModelView::~ModelView() {
    // The widgets below are destroyed after this body: focus moves they cause and
    // model changes they trigger must not reach a half-destroyed view.
    m_self.reset();
    // The focusChanged connection is to the application, which outlives this view, so it is cut
    // explicitly.
    disconnect(m_focusConnection);
}

// Marks every unbuilt ancestor as built, runs one build pass if any was pending, and then looks
// the widget up. The result is still null for menus and common dialogs, which never get widgets.
QWidget* ModelView::WidgetOf(const Control& control) {
    bool unbuilt = false;
    for (const Control* container = control.container; container != nullptr;
         container = container->container) {
        // The erase is written before the || so it runs for every ancestor rather than being
        // short-circuited after the first hit.
        unbuilt = m_unbuilt.erase(container) > 0 || unbuilt;
    }
    if (unbuilt) {
        BuildContents();
    }
    return Find(control);
}

QWidget* ModelView::Find(const Control& control) const {
    auto found = m_widgets.find(&control);
    return found == m_widgets.end() ? nullptr : found->second;
}

QAction* ModelView::ActionOf(const Control& control) const {
    auto found = m_actions.find(&control);
    return found == m_actions.end() ? nullptr : found->second;
}

// Top-level controls always build; others build only once their container's widget exists and is
// not waiting for its first show.
bool ModelView::Builds(const Control* container) const {
    return container == nullptr ||
           (m_widgets.contains(container) && !m_unbuilt.contains(container));
}

// One pass in model order adds each missing non-menu widget whose container now builds, and gives
// each new widget its focus policy.
void ModelView::BuildContents() {
    for (const auto& control : m_model.Controls()) {
        if (control->kind != Kind::Menu && !m_widgets.contains(control.get()) &&
            Builds(control->container)) {
            AddWidget(*control);
            SyncInput(*control);
        }
    }
    StackWidgets();
    ApplyTabOrder();
    LinkLabels();
}

void ModelView::AddWidget(Control& control) {
    // at() needs the container's widget to exist already, which Builds has checked for every
    // caller.
    QWidget* parent = control.container != nullptr ? m_widgets.at(control.container) : this;
    QWidget* widget = CreateWidget(control, parent);
    if (widget == nullptr) {
        return;
    }
    widget->setObjectName(WidgetName(control));
    // A control that names no font and no size keeps the font inherited from the view,
    // StandardFont.
    if (!control.fontName.empty() || control.fontSize > 0) {
        widget->setFont(ControlFont(control, font()));
    }
    // Every control widget passes through eventFilter, which can veto its input.
    widget->installEventFilter(this);
    m_widgets.emplace(&control, widget);
    m_controls.emplace(widget, &control);
    // A hidden container's contents are not created now; Sync or WidgetOf builds them later.
    if (m_containers.contains(&control) && !control.visible) {
        m_unbuilt.insert(&control);
    }
    Sync(control);
}

QWidget* ModelView::CreateWidget(Control& control, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case Kind::TabStrip:
            return CreateTabStrip(control, parent);
        case Kind::Menu:
        // These kinds have no widget, so AddWidget returns early and they never appear in
        // m_widgets.
        case Kind::CommonDialog:
            return nullptr;
        case Kind::PictureBox:
            widget = new QWidget(parent);
            break;
        case Kind::Frame:
            widget = new QGroupBox(parent);
            break;
        case Kind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Labels wrap when asked to, or when they are not auto-sized and must fit a fixed box.
            label->setWordWrap(control.wordWrap || !control.autoSize);
            widget = label;
            break;
        }
        case Kind::TextBox:
            widget = new ModelLineEdit(m_model, control, parent);
            break;
        case Kind::CheckBox:
        case Kind::OptionButton: {
            QAbstractButton* button = nullptr;
            if (control.kind == Kind::CheckBox) {
                button = new QCheckBox(parent);
            } else {
                button = new OptionButton(parent);
            }
            const QStyle::PixelMetric indicator = control.kind == Kind::CheckBox
                                                      ? QStyle::PM_IndicatorHeight
                                                      : QStyle::PM_ExclusiveIndicatorHeight;
            // When the platform indicator is taller than the control, the window's own style is
            // used so that the indicator fits.
            if (ControlRect(control).height() < button->style()->pixelMetric(indicator)) {
                button->setStyle(WindowStyle());
            }
            // Qt has already toggled the button: the model decides what it shows.
            connect(button, &QAbstractButton::clicked, this, [this, &control] {
                m_model.Click(control);
                Sync(control);
            });
            widget = button;
            break;
        }
        case Kind::Image: {
            auto* image = new PictureLabel(parent);
            image->setPixmap(
                QPixmap(QStringLiteral(":/images/") + QString::fromStdString(control.picture)));
            widget = image;
            break;
        }
        case Kind::Line:
            widget = new LineWidget(parent);
            break;
    }
    // ControlRect is in pixels relative to the container's widget, which is this widget's parent.
    widget->setGeometry(ControlRect(control));
    return widget;
}

// Builds a strip from two sibling widgets: the bar, which serves as the control's widget, and a
// pane recorded in m_panes. The pane starts below the bar, overlapped by the style's base overlap;
// for example, with a 24-pixel bar and an overlap of 2, the pane's top is area.y() + 22.
QWidget* ModelView::CreateTabStrip(Control& strip, QWidget* parent) {
    auto* pane = new TabPane(parent);
    auto* bar = new QTabBar(parent);
    bar->setStyle(WindowStyle());
    // The window's own font, whatever the platform gives tab bars.
    bar->setFont(font());
    bar->setDrawBase(false);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    bar->setFocusPolicy(Qt::StrongFocus);
    for (const std::string& tab : strip.tabs) {
        bar->addTab(QString::fromStdString(tab));
    }
    // The scroll arrows are the mouse's: the keyboard moves through the tabs with the
    // arrow keys once the strip has the focus.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) {
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    const QRect area = ControlRect(strip);
    const int barHeight = bar->sizeHint().height();
    const int overlap = bar->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, bar);
    bar->setGeometry(area.x(), area.y(), area.width(), barHeight);
    pane->setGeometry(area.adjusted(0, barHeight - overlap, 0, 0));
    m_panes.emplace(&strip, pane);
    // Connected only now: adding the first tab selects it.
    connect(bar, &QTabBar::currentChanged, this, [this, &strip](int index) {
        // Qt counts tabs from 0 and the model from 1; Sync then writes back whichever tab the
        // model actually kept.
        m_model.SelectTab(strip, index + 1);
        Sync(strip);
    });
    return bar;
}

void ModelView::AddMenu(Control& entry, QMenuBar* menuBar) {
    const QString caption = QString::fromStdString(entry.caption);
    QMenu* menu = nullptr;
    QAction* action = nullptr;
    // An entry with no container is a top-level menu, an entry that contains others is a submenu,
    // a "-" caption is a separator, and anything else is a clickable action. m_menus.at requires
    // the parent menu to have been added earlier in model order.
    if (entry.container == nullptr) {
        menu = menuBar->addMenu(caption);
    } else if (m_containers.contains(&entry)) {
        menu = m_menus.at(entry.container)->addMenu(caption);
    } else if (entry.caption == kSeparatorCaption) {
        // Without text: some styles draw a separator's text as a section heading.
        action = m_menus.at(entry.container)->addSeparator();
    } else {
        action = m_menus.at(entry.container)->addAction(caption);
        // PortableText parses the model's shortcut string independently of the platform's key
        // names.
        action->setShortcut(
            QKeySequence(QString::fromStdString(entry.shortcut), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, &entry] { m_model.Click(entry); });
    }
    if (menu != nullptr) {
        menu->setObjectName(WidgetName(entry));
        m_menus.emplace(&entry, menu);
        // Storing a menu's own action lets SyncMenu enable, hide or rename the submenu like any
        // other entry.
        action = menu->menuAction();
    }
    action->setObjectName(WidgetName(entry));
    m_actions.emplace(&entry, action);
    SyncMenu(entry);
}

// Graphical controls are lowered first and tab panes last, so panes end up beneath everything and
// graphical controls sit just above them. Lowering in reverse keeps model order: for labels A then
// B, B is lowered first, then A, so A ends at the bottom with B above it.
void ModelView::StackWidgets() {
    // Lowered from the last to the first, they keep their order among themselves.
    const auto& controls = m_model.Controls();
    for (const auto& control : std::ranges::reverse_view(controls)) {
        if (QWidget* widget = Find(*control); widget != nullptr && IsGraphical(control->kind)) {
            widget->lower();
        }
    }
    for (const auto& control : std::ranges::reverse_view(controls)) {
        if (auto pane = m_panes.find(control.get()); pane != m_panes.end()) {
            pane->second->lower();
        }
    }
}

void ModelView::ApplyTabOrder() {
    std::vector<const Control*> order;
    for (const auto& control : m_model.Controls()) {
        if (IsFocusable(control->kind) && m_widgets.contains(control.get())) {
            order.push_back(control.get());
        }
    }
    // The sort is stable, so controls with equal tabIndex keep their model order.
    std::ranges::stable_sort(order, {}, &Control::tabIndex);
    // Qt leaves a widget that takes no focus where it is in the chain: controls that
    // take no input yet, as on a panel built while it is still disabled, take their
    // place too, so that they are in it once they do.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> policies;
    for (const Control* control : order) {
        QWidget* widget = m_widgets.at(control);
        policies.emplace_back(widget, widget->focusPolicy());
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    // Each widget is chained after the previous one in the sorted order.
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(m_widgets.at(order[i - 1]), m_widgets.at(order[i]));
    }
    for (auto [widget, policy] : policies) {
        widget->setFocusPolicy(policy);
    }
}

// A null control signals a caption change. A change to a container can alter which of its contents
// take input, so every control's focus policy is re-read.
void ModelView::Refresh(Control* control) {
    if (control == nullptr) {
        emit WindowCaptionChanged();
        return;
    }
    Sync(*control);
    if (m_containers.contains(control)) {
        for (const auto& other : m_model.Controls()) {
            SyncInput(*other);
        }
    } else {
        SyncInput(*control);
    }
}

void ModelView::Sync(Control& control) {
    if (control.kind == Kind::Menu) {
        SyncMenu(control);
        return;
    }
    QWidget* widget = Find(control);
    if (widget == nullptr) {
        return;
    }
    // With signals blocked, writing model state back does not re-enter the model; setCurrentIndex
    // on a tab bar, for example, would otherwise call SelectTab again.
    const QSignalBlocker blocker(widget);
    const QString caption = QString::fromStdString(control.caption);
    switch (control.kind) {
        case Kind::Label: {
            auto* label = static_cast<QLabel*>(widget);
            // A fixed-size label narrows its font to fit; an auto-sized label keeps its font and
            // resizes instead.
            if (!control.autoSize) {
                label->setFont(
                    FitCaption(caption, ControlFont(control, font()), label->size()).font);
            }
            label->setText(caption);
            if (control.autoSize && label->wordWrap()) {
                label->resize(label->width(), label->heightForWidth(label->width()));
            } else if (control.autoSize) {
                label->resize(label->sizeHint());
            }
            break;
        }
        case Kind::TextBox: {
            auto* edit = static_cast<QLineEdit*>(widget);
            // Each byte becomes one Latin-1 character, so selStart and selLength count the same
            // characters as the model.
            const QString text = QString::fromLatin1(control.text.data(),
                                                     static_cast<qsizetype>(control.text.size()));
            if (edit->text() != text) {
                edit->setText(text);
            }
            if (control.selLength > 0) {
                edit->setSelection(control.selStart, control.selLength);
            } else {
                edit->setCursorPosition(control.selStart);
            }
            break;
        }
        case Kind::CheckBox:
        case Kind::OptionButton: {
            auto* button = static_cast<QAbstractButton*>(widget);
            // The room for the caption is the style's contents width by the button's height.
            const QSize room(CaptionWidth(*button, control.kind), button->height());
            FittedCaption fitted = FitCaption(caption, ControlFont(control, font()), room);
            button->setFont(fitted.font);
            button->setText(fitted.text);
            button->setChecked(control.value != 0);
            break;
        }
        case Kind::TabStrip: {
            auto* bar = static_cast<QTabBar*>(widget);
            // Only tabs present in both the bar and the model are renamed, so a size mismatch
            // never indexes past either.
            const int count = std::min(bar->count(), static_cast<int>(control.tabs.size()));
            for (int i = 0; i < count; ++i) {
                bar->setTabText(i, QString::fromStdString(control.tabs[static_cast<size_t>(i)]));
            }
            bar->setCurrentIndex(control.selectedTab - 1);
            // The pane is a separate widget, so it follows the strip's visibility here.
            m_panes.at(&control)->setVisible(control.visible);
            break;
        }
        default:
            break;
    }
    // Containers stay enabled so their contents are not greyed; input to them is still filtered
    // through TakesInput.
    if (!IsContainer(control.kind)) {
        widget->setEnabled(control.enabled);
    }
    // The contents are built before the container is shown, so they appear with it.
    if (control.visible && m_unbuilt.erase(&control) > 0) {
        BuildContents();
    }
    widget->setVisible(control.visible);
    // What the control cannot show of the file is said after its own tip and after
    // the group it stands in, and marked over it.
    QString tip = QString::fromStdString(control.toolTipText);
    QString description = QString::fromStdString(GroupCaption(m_model, control));
    const QString note = QString::fromStdString(control.unshownNote);
    if (!note.isEmpty()) {
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note;
        description += (description.isEmpty() ? QString() : QStringLiteral("\n")) + note;
    }
    widget->setToolTip(tip);
    widget->setAccessibleDescription(description);
    ShowUnshownMark(*widget, !note.isEmpty());
    widget->setAccessibleName(SpokenText(control));
}

// The spoken name is chosen in this order: the naming label's text, the control's own accessible
// text, a frame's group caption, and finally SpokenName.
QString ModelView::SpokenText(const Control& control) {
    if (const Control* label = NamingLabel(m_model, control)) {
        return AccessibleText(*label);
    }
    QString text = AccessibleText(control);
    if (text.isEmpty() && control.kind == Kind::Frame) {
        text = QString::fromStdString(GroupCaption(m_model, control));
    }
    if (text.isEmpty()) {
        const std::string_view name = SpokenName(control);
        text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return text;
}

void ModelView::LinkLabels() {
    for (const auto& [control, widget] : m_widgets) {
        const Control* label = NamingLabel(m_model, *control);
        QWidget* labelWidget = label != nullptr ? Find(*label) : nullptr;
        if (labelWidget != nullptr) {
            // A QLabel's buddy receives the focus when the label's access key is pressed. The cast
            // assumes that a naming label's widget is a QLabel.
            static_cast<QLabel*>(labelWidget)->setBuddy(widget);
        }
    }
}

void ModelView::SyncMenu(Control& entry) {
    QAction* action = ActionOf(entry);
    if (action == nullptr) {
        return;
    }
    const QSignalBlocker blocker(action);
    // Separators keep no text; see AddMenu.
    if (!action->isSeparator()) {
        action->setText(QString::fromStdString(entry.caption));
    }
    action->setEnabled(entry.enabled);
    action->setVisible(entry.visible);
}

void ModelView::SyncInput(const Control& control) {
    QWidget* widget = Find(control);
    if (widget == nullptr || !IsFocusable(control.kind)) {
        return;
    }
    // A control the model refuses input to is left out of the focus chain.
    widget->setFocusPolicy(m_model.TakesInput(control) ? Qt::StrongFocus : Qt::NoFocus);
}

bool ModelView::eventFilter(QObject* watched, QEvent* event) {
    if (IsInputEvent(event->type())) {
        auto found = m_controls.find(watched);
        // Returning true swallows the event, so the widget never sees the input.
        if (found != m_controls.end() && !m_model.TakesInput(*found->second)) {
            return true;
        }
        // Before the control: a text box would take Ctrl+Tab as a typed character.
        if (found != m_controls.end() && event->type() == QEvent::KeyPress) {
            const int step = TabStep(*static_cast<QKeyEvent*>(event));
            if (step != 0 && StepTab(*found->second, step)) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Walks to the outermost container. If that is a strip, it is returned; otherwise the model is
// asked which strip shows that panel, and the answer may be null.
const Control* ModelView::StripOf(const Control& control) {
    const Control* panel = &control;
    while (panel->container != nullptr) {
        panel = panel->container;
    }
    if (panel->kind == Kind::TabStrip) {
        return panel;
    }
    return StripOfPanel(m_model, *panel);
}

bool ModelView::StepTab(const Control& focused, int step) {
    const Control* strip = StripOf(focused);
    if (strip == nullptr || !m_model.TakesInput(*strip)) {
        return false;
    }
    auto* bar = static_cast<QTabBar*>(m_widgets.at(strip));
    const bool onPanel = &focused != strip;
    // Out of the panel before it hides, or Qt would pass the focus down the chain.
    if (onPanel) {
        bar->setFocus(Qt::OtherFocusReason);
    }
    const int count = bar->count();
    // The step wraps around: with 3 tabs at index 0, a step of −1 gives (0 − 1 + 3) % 3 = 2.
    bar->setCurrentIndex((bar->currentIndex() + step + count) % count);
    if (onPanel) {
        // Into the new panel, as a tabbed dialog moves it to the page it shows.
        for (Control* next : m_model.TabOrder()) {
            if (next != strip && StripOf(*next) == strip) {
                WidgetOf(*next)->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return true;
}

// Reports focus moves to the model; widgets that belong to no control, such as tab panes, are
// ignored.
void ModelView::OnFocusChanged(QWidget* now) {
    if (now == nullptr) {
        // Another application or window taking the focus is no move inside the window.
        if (QApplication::activeWindow() == window()) {
            m_model.MoveFocus(nullptr);
        }
        return;
    }
    // Focus landing in another window, such as a dialog, is not a move inside this one.
    if (now->window() != window()) {
        return;
    }
    if (auto found = m_controls.find(now); found != m_controls.end()) {
        m_model.MoveFocus(found->second);
    }
}

}  // namespace quorvane
