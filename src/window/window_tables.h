#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "controls/control.h"
#include "controls/control_model.h"

namespace quorvane {

// The events a control has rules for, as a set of bits.
enum EventBits : unsigned {
    kNoEvents = 0,
    kClick = 1u << static_cast<unsigned>(Event::Click),
    kChange = 1u << static_cast<unsigned>(Event::Change),
    kKeyPress = 1u << static_cast<unsigned>(Event::KeyPress),
    kGotFocus = 1u << static_cast<unsigned>(Event::GotFocus),
    kLostFocus = 1u << static_cast<unsigned>(Event::LostFocus),
};

// One control of the window as the window's tables give it. Positions and sizes
// are in twips, relative to the container; a container is named with its index.
struct ControlRow {
    std::string_view name;
    int index = kNoIndex;
    Kind kind = Kind::Label;
    std::string_view container;  // empty: the window itself
    int containerIndex = kNoIndex;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = -1;
    std::string_view caption;
    std::string_view tip;
    int maxLength = 0;
    std::string_view font;  // empty: the standard dialog font
    double fontSize = 0;
    bool autoSize = false;
    bool wordWrap = false;
    bool enabled = false;
    bool visible = true;
    unsigned events = kNoEvents;  // the events that rules are attached to
};

struct LineRow {
    std::string_view name;
    std::string_view container;
    int containerIndex;
    int x1, y1, x2, y2;
};

struct PictureRow {
    std::string_view name;
    std::string_view container;
    int containerIndex;
    int left, top, width, height;
    bool visible;
    std::string_view tip;
    std::string_view picture;  // the picture resource's file name
    unsigned events = kNoEvents;
};

struct MenuRow {
    std::string_view name;
    std::string_view parent;  // empty: a title of the menu bar
    std::string_view caption;
    std::string_view shortcut;
    bool enabled;
    int index = kNoIndex;
    bool visible = true;
};

struct TabStripRow {
    std::string_view name;
    std::string_view panels;  // the panel array whose member i belongs to tab i
    int left, top, width, height;
    int tabIndex;
    std::initializer_list<std::string_view> tabs;
};

inline constexpr std::string_view kInitialCaption = "Quorvane Save State Editor";
// The client area below the menu bar, in twips.
inline constexpr int kClientWidth = 8655;
inline constexpr int kClientHeight = 6015;
inline constexpr int kTwipsPerPixel = 15;
// The colour of every line: the system's dark three-dimensional shadow.
inline constexpr std::string_view kLineColour = "3DDKShadow";

// The tables, in the order their controls are added: containers before what they
// contain.
std::span<const TabStripRow> TabStripTable();
std::span<const ControlRow> ControlTable();
std::span<const LineRow> LineTable();
std::span<const PictureRow> PictureTable();
std::span<const MenuRow> MenuTable();

// Fills an empty model with the window's controls in their initial state, with
// ShowSelectedPanel attached to both tab strips. The other rules are attached by
// their subsystems.
void BuildWindow(ControlModel& model);

// The Click rule of both tab strips: shows and enables the panel of the selected
// tab, hides and disables the strip's other panels, in increasing order.
void ShowSelectedPanel(ControlModel& model, Control& strip);

// The tab strip whose tabs choose among the panels of `panel`'s array, or null.
Control* StripOfPanel(ControlModel& model, const Control& panel);

}  // namespace quorvane
