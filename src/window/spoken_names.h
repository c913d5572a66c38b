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

}  // namespace quorvane
