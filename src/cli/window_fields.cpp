/*
 * Builds, once, the list of fields a user can set from the window's control model, and looks names
 * and values up in it. BuildFields lays out the window and turns each text box, check box and
 * option group that stands on a panel into a field named by its spoken name. It then sorts the
 * fields into tab order and refuses two names that differ only in letter case. FindField,
 * SuggestedNames and the value checks all read the list through WindowFields, which builds it on
 * its first call and keeps it from then on.
 */
#include "cli/window_fields.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "document/field_map.h"
#include "document/visible_text.h"
#include "window/numeric_fields.h"
#include "window/spoken_names.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

// Each byte is lowered through unsigned char, so bytes above 127 never reach tolower as negative
// values; the result keeps the input's length.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The panel a control stands on, or null.
const Control* PanelOf(const Control& control) {
    const Control* panel = control.container;
    // Walks up the container chain to the first picture box, so a control in a frame on a panel
    // still finds that panel; a control with no picture box above it gets null and is left out of
    // the fields.
    while (panel != nullptr && panel->kind != Kind::PictureBox) {
        panel = panel->container;
    }
    return panel;
}

// Panels in the order of the tabs: the left strip's, then the right strip's.
std::pair<size_t, int> TabOrder(const Control& panel) {
    // The strip number is the row's place in TabStripTable; a panel named in no row gets the
    // table's size and so sorts after every other. Panels of one strip sort by their array index.
    size_t strip = 0;
    for (const TabStripRow& row : TabStripTable()) {
        if (row.panels == panel.name) {
            break;
        }
        ++strip;
    }
    return {strip, panel.index};
}

// A field paired with its tab place, so the sort can order fields without looking up their panels
// again.
struct Draft {
    WindowField field;
    std::pair<size_t, int> tab;
};

WindowField NumberField(const Control& control) {
    const NumericBox* box = nullptr;
    // Where several rows name the box, the last one is taken; where none does, this throws,
    // because every text box on a panel must be a numeric box.
    for (const NumericBox& numeric : NumericBoxes()) {
        if (numeric.box == control.name) {
            box = &numeric;
        }
    }
    if (box == nullptr) {
        throw std::logic_error("no numeric box " + control.name);
    }
    WindowField field;
    field.kind = FieldKind::Number;
    field.control = control.name;
    field.digits = control.maxLength;
    int largest = 0;
    // The largest number with maxLength decimal digits: 3 digits give 999, and a maxLength of 0
    // gives 0.
    for (int digit = 0; digit < control.maxLength; ++digit) {
        largest = largest * 10 + 9;
    }
    // A positive limit lowers the bound: a limit of 1499 with 4 digits gives 1499, while a limit
    // of 0 or less leaves 9999.
    field.largest = box->limit > 0 ? std::min(largest, box->limit) : largest;
    // The field is hexadecimal only where the first row of the box's field is encoded as a hex
    // byte.
    field.hexadecimal = FirstRow(box->field).encoding == Encoding::HexByte;
    return field;
}

void TakeName(WindowField& field, ControlModel& model, const Control& control) {
    const FieldName name = FieldNameOf(model, control);
    // A spoken name that lacks its heading or its label stops the whole build.
    if (name.standsUnder.empty() || name.label.empty()) {
        throw std::logic_error("no spoken name for " + control.QualifiedName());
    }
    field.name = name.Full();
    field.label = name.label;
}

std::vector<WindowField> BuildFields() {
    ControlModel model;
    BuildWindow(model);
    std::vector<Draft> drafts;
    // An option group is the option buttons of one container.
    std::map<const Control*, size_t> groups;
    // Controls are visited in the order they were added, so each panel's fields follow the window
    // tables; the stable sort below keeps that order.
    for (const auto& owned : model.Controls()) {
        const Control& control = *owned;
        const Control* panel = PanelOf(control);
        if (panel == nullptr) {
            continue;
        }
        switch (control.kind) {
            case Kind::TextBox:
                // Every text box on a panel becomes a number field.
                drafts.push_back({NumberField(control), TabOrder(*panel)});
                TakeName(drafts.back().field, model, control);
                break;
            case Kind::CheckBox: {
                Draft draft{{}, TabOrder(*panel)};
                draft.field.kind = FieldKind::CheckBox;
                draft.field.control = control.name;
                TakeName(draft.field, model, control);
                drafts.push_back(std::move(draft));
                break;
            }
            case Kind::OptionButton: {
                // The first option button of a container creates the group's draft and names it;
                // later buttons only add their option at the index stored in groups. Buttons a and
                // b in one frame give one field with options a, then b.
                auto [group, added] = groups.try_emplace(control.container, drafts.size());
                if (added) {
                    Draft draft{{}, TabOrder(*panel)};
                    draft.field.kind = FieldKind::OptionGroup;
                    TakeName(draft.field, model, control);
                    drafts.push_back(std::move(draft));
                }
                drafts[group->second].field.options.push_back(
                    FieldOption{control.name, OneLine(control.caption)});
                break;
            }
            default:
                break;
        }
    }
    // Stable, so the fields of one panel stay in the order they were added.
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft& a, const Draft& b) { return a.tab < b.tab; });
    std::vector<WindowField> fields;
    for (Draft& draft : drafts) {
        // An option group has no control of its own, so its panel caption comes from its first
        // option's control.
        draft.field.panel = PanelCaption(
            model, model.Get(draft.field.options.empty() ? draft.field.control
                                                         : draft.field.options[0].control));
        fields.push_back(std::move(draft.field));
    }
    for (const WindowField& field : fields) {
        // Each name is compared with every name, letter case ignored; any count other than 1 is a
        // clash, and the build throws rather than let FindField pick one of the two.
        if (std::count_if(fields.begin(), fields.end(), [&](const WindowField& other) {
                return Lower(other.name) == Lower(field.name);
            }) != 1) {
            throw std::logic_error("two fields of one name: " + field.name);
        }
    }
    return fields;
}

// Levenshtein distance with a single row: row[j] holds the cost of turning the first i characters
// of a into the first j of b, and diagonal keeps the previous row's entry for j-1. "chrge" to
// "charge" costs 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The words of a name without regard to letter case: its runs of letters and digits.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        // Any byte that is not a letter or digit ends a word, so "Beams Have > Charge" gives
        // beams, have and charge.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

const FieldOption* FindOption(const WindowField& field, std::string_view caption) {
    for (const FieldOption& option : field.options) {
        if (SameName(option.caption, caption)) {
            return &option;
        }
    }
    return nullptr;
}

std::span<const WindowField> WindowFields() {
    static const std::vector<WindowField> fields = BuildFields();
    return fields;
}

// An exact name is returned at once; a label counts only when exactly one field has it, so a label
// that two fields share finds nothing.
const WindowField* FindField(std::string_view name) {
    const std::string wanted = Lower(name);
    const WindowField* byLabel = nullptr;
    size_t labelled = 0;
    for (const WindowField& field : WindowFields()) {
        if (Lower(field.name) == wanted) {
            return &field;
        }
        if (Lower(field.label) == wanted) {
            byLabel = &field;
            ++labelled;
        }
    }
    return labelled == 1 ? byLabel : nullptr;
}

std::vector<std::string> SuggestedNames(std::string_view name) {
    constexpr size_t kMostSuggested = 5;
    const std::vector<std::string> wanted = Words(name);
    std::vector<std::string> names;
    for (const WindowField& field : WindowFields()) {
        const std::vector<std::string> words = Words(field.name);
        // A field qualifies when every word of the input is among its words, in any order; input
        // with no words matches no field.
        const bool holdsEvery = !wanted.empty() && std::ranges::all_of(wanted, [&](const auto& w) {
            return std::ranges::find(words, w) != words.end();
        });
        // At most five names come from word matches, in the order of WindowFields.
        if (holdsEvery && names.size() < kMostSuggested) {
            names.push_back(field.name);
        }
    }
    // A name further than a third of its letters from every field's is no misspelling
    // of one.
    const std::string lower = Lower(name);
    // "chrge" has 5 letters, so it is allowed 1 edit; a 12-letter name is allowed 4. The floor of
    // 1 keeps one edit for names under 3 letters.
    const size_t limit = std::max<size_t>(1, lower.size() / 3);
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const WindowField& field : WindowFields()) {
        // The nearer of name and label counts, so a misspelt label alone can still find its field.
        const size_t distance = std::min(EditDistance(lower, Lower(field.name)),
                                         EditDistance(lower, Lower(field.label)));
        // Names already suggested by their words are not ranked again.
        if (distance <= limit && std::ranges::find(names, field.name) == names.end()) {
            ranked.emplace_back(distance, field.name);
        }
    }
    // The stable sort keeps WindowFields order among equal distances; names are added only until
    // five are reached.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, candidate] : ranked) {
        if (names.size() < kMostSuggested) {
            names.push_back(candidate);
        }
    }
    return names;
}

std::string WhatItTakes(const WindowField& field) {
    switch (field.kind) {
        case FieldKind::Number:
            // A largest of 1499 reads "a number from 0 to 1499"; the bound is always written in
            // decimal, with the hexadecimal note after it.
            return "a number from 0 to " + std::to_string(field.largest) +
                   (field.hexadecimal ? ", its digits read as hexadecimal" : "");
        case FieldKind::CheckBox:
            return "on or off";
        case FieldKind::OptionGroup: {
            std::string options = "one of ";
            for (size_t i = 0; i < field.options.size(); ++i) {
                options += (i == 0 ? "" : ", ") + field.options[i].caption;
            }
            return options;
        }
    }
    return {};
}

std::optional<bool> ParseBoxValue(std::string_view value) {
    struct Spelling {
        std::string_view on;
        std::string_view off;
    };
    // The pairs are tried in order, letter case ignored: "Yes" gives true, and "2" gives nothing.
    constexpr Spelling kSpellings[] = {{"on", "off"}, {"yes", "no"}, {"true", "false"}, {"1", "0"}};
    for (const Spelling& spelling : kSpellings) {
        if (SameName(value, spelling.on)) {
            return true;
        }
        if (SameName(value, spelling.off)) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckValue(const WindowField& field, std::string_view value) {
    // Every refusal begins with the field's name and what it takes.
    const std::string takes = field.name + " takes " + WhatItTakes(field);
    switch (field.kind) {
        case FieldKind::Number: {
            // Only ASCII digits count: no sign, no space and no letters, even for a hexadecimal
            // field.
            const bool digits =
                !value.empty() && std::all_of(value.begin(), value.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) {
                return takes + ", not \"" + VisibleText(value) + "\".";
            }
            // For a value of all zeros find_first_not_of gives npos, and clamping to size-1 keeps
            // the last zero, so "000" becomes "0" and "0099" becomes "99".
            const std::string_view significant =
                value.substr(std::min(value.find_first_not_of('0'), value.size() - 1));
            // Leading zeros are no digits of the number: "0099" is 99.
            if (significant.size() > static_cast<size_t>(field.digits) ||
                std::stoi(std::string(significant)) > field.largest) {
                return takes + ": " + std::string(value) + " is out of range.";
            }
            return std::nullopt;
        }
        case FieldKind::CheckBox:
            if (ParseBoxValue(value)) {
                return std::nullopt;
            }
            return takes + ", not \"" + VisibleText(value) + "\".";
        case FieldKind::OptionGroup:
            // The caption is matched without regard to letter case, through FindOption.
            if (FindOption(field, value) != nullptr) {
                return std::nullopt;
            }
            return takes + ", not \"" + VisibleText(value) + "\".";
    }
    return std::nullopt;
}

}  // namespace quorvane
