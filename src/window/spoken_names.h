#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "controls/control_model.h"

namespace quorvane {

// What a screen reader says of the window's controls beyond their own captions, so
// that a user who cannot see the window can still tell them apart.

// The heading under which controls stand, or the panel whose tab names them where
// the panel has no heading: "Charge" under "Beams Have" is another box than
// "Charge" under "Beams On". A frame takes its heading as its name.
struct GroupRow {
    std::string_view namedBy;  // a heading label, or a panel
    int index = kNoIndex;
    std::initializer_list<std::string_view> members;
};

// A name for a control that has neither caption nor tip.
struct SpokenNameRow {
    std::string_view control;
    std::string_view name;
};

std::span<const GroupRow> GroupTable();
std::span<const SpokenNameRow> SpokenNameTable();

// The label that names a number box, which has no caption; null for any other
// control.
Control* NamingLabel(ControlModel& model, const Control& control);

// The heading's caption with its runs of blanks as one, or the caption of the
// panel's tab; empty for a control in no group.
std::string GroupCaption(ControlModel& model, const Control& control);

// The heading's caption alone: empty for a control that stands under none (a group
// named by its panel's tab, or no group).
std::string HeadingCaption(ControlModel& model, const Control& control);

// The control's name from the table, or empty.
std::string_view SpokenName(const Control& control);

// What stands between the two parts of a field's name. No caption of the window
// holds it: a label holds "/" ("Killed Kraid/Destroy Green Gem") and ": " ends the
// name in a line that shows a value, while " > " reads as the help reads a menu's
// path ("File > Save").
inline constexpr std::string_view kNameSeparator = " > ";

// The name of what a control sets, by one rule for every box: where it stands
// (its heading, or its panel where the panel has no heading) and its own label (a
// number box's naming label, a check box's caption). An option button stands for
// its whole group, which its heading labels and its panel holds.
struct FieldName {
    std::string standsUnder;
    std::string label;

    std::string Full() const;
};

// A caption as one line with its runs of blanks as one: the window wraps some at
// wide gaps.
std::string OneLine(std::string_view caption);

// The caption of the tab that shows the control's panel; empty for a control on no
// panel.
std::string PanelCaption(ControlModel& model, const Control& control);

// The field's name of a number box, check box or option button; empty parts for a
// control the group table does not place.
FieldName FieldNameOf(ControlModel& model, const Control& control);

}  // namespace quorvane
