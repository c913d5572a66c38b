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
#include "window/window_tables.h"

namespace quorvane {

namespace {

// A tab's panel, told by the tab strip that chooses it and its tab.
struct Panel {
    size_t strip = 0;
    int tab = 0;
    std::string_view name;
    std::string caption;
};

// Where a control stands: its panel and its top within the panel, through any frame
// it lies in.
struct Place {
    Panel panel;
    int top = 0;
};

const ControlRow& RowOf(std::string_view name, int index) {
    for (const ControlRow& row : ControlTable()) {
        if (row.name == name && row.index == index) {
            return row;
        }
    }
    throw std::logic_error("no control " + std::string(name));
}

std::optional<Panel> PanelOf(std::string_view name, int index) {
    size_t strip = 0;
    for (const TabStripRow& row : TabStripTable()) {
        if (row.panels == name && index >= 1 && index <= static_cast<int>(row.tabs.size())) {
            return Panel{strip, index, name, std::string(*(row.tabs.begin() + index - 1))};
        }
        ++strip;
    }
    return std::nullopt;
}

std::optional<Place> PlaceOf(const ControlRow& row) {
    int top = row.top;
    std::string_view container = row.container;
    int index = row.containerIndex;
    while (!container.empty()) {
        if (std::optional<Panel> panel = PanelOf(container, index)) {
            return Place{*panel, top};
        }
        const ControlRow& outer = RowOf(container, index);
        top += outer.top;
        container = outer.container;
        index = outer.containerIndex;
    }
    return std::nullopt;
}

// A caption as one line: the window wraps some at wide gaps.
std::string OneLine(std::string_view caption) {
    std::string line;
    for (char c : caption) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// A heading is a label in a font of its own; it names what stands below it on its
// panel, down to the next heading.
std::string HeadingAbove(const Place& place) {
    const ControlRow* nearest = nullptr;
    int nearestTop = 0;
    for (const ControlRow& row : ControlTable()) {
        if (row.kind != Kind::Label || row.fontSize <= 0) {
            continue;
        }
        std::optional<Place> heading = PlaceOf(row);
        if (!heading || heading->panel.name != place.panel.name ||
            heading->panel.tab != place.panel.tab || heading->top > place.top) {
            continue;
        }
        if (nearest == nullptr || heading->top >= nearestTop) {
            nearest = &row;
            nearestTop = heading->top;
        }
    }
    return nearest == nullptr ? std::string() : OneLine(nearest->caption);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

struct Draft {
    WindowField field;
    Panel panel;
    // From the tab to the field's own label.
    std::vector<std::string> path;
};

std::string Suffix(const std::vector<std::string>& path, size_t length) {
    length = std::min(length, path.size());
    std::string name;
    for (size_t i = path.size() - length; i < path.size(); ++i) {
        name += (name.empty() ? "" : "/") + path[i];
    }
    return name;
}

// Each field takes the shortest end of its path that no other field's path ends in.
void Name(std::vector<Draft>& drafts) {
    for (Draft& draft : drafts) {
        for (size_t length = 1; length <= draft.path.size(); ++length) {
            const std::string name = Lower(Suffix(draft.path, length));
            const bool shared = std::any_of(drafts.begin(), drafts.end(), [&](const Draft& other) {
                return &other != &draft && Lower(Suffix(other.path, length)) == name;
            });
            if (!shared) {
                draft.field.name = Suffix(draft.path, length);
                break;
            }
        }
        if (draft.field.name.empty()) {
            throw std::logic_error("two fields of one name: " + Suffix(draft.path, 3));
        }
    }
}

Draft NumberField(const ControlRow& row, const Place& place) {
    const NumericBox* box = nullptr;
    for (const NumericBox& numeric : NumericBoxes()) {
        if (numeric.box == row.name) {
            box = &numeric;
        }
    }
    if (box == nullptr) {
        throw std::logic_error("no numeric box " + std::string(row.name));
    }
    Draft draft;
    draft.field.kind = FieldKind::Number;
    draft.field.control = std::string(row.name);
    draft.field.digits = row.maxLength;
    int largest = 0;
    for (int digit = 0; digit < row.maxLength; ++digit) {
        largest = largest * 10 + 9;
    }
    draft.field.largest = box->limit > 0 ? std::min(largest, box->limit) : largest;
    draft.field.hexadecimal = FirstRow(box->field).encoding == Encoding::HexByte;
    draft.path = {place.panel.caption, HeadingAbove(place),
                  OneLine(RowOf(box->label, box->labelIndex).caption)};
    return draft;
}

std::vector<WindowField> BuildFields() {
    std::vector<Draft> drafts;
    // An option group is the option buttons of one container.
    std::map<std::pair<std::string_view, int>, size_t> groups;
    for (const ControlRow& row : ControlTable()) {
        std::optional<Place> place = PlaceOf(row);
        if (!place) {
            continue;
        }
        switch (row.kind) {
            case Kind::TextBox:
                drafts.push_back(NumberField(row, *place));
                drafts.back().panel = place->panel;
                break;
            case Kind::CheckBox: {
                Draft draft;
                draft.field.kind = FieldKind::CheckBox;
                draft.field.control = std::string(row.name);
                draft.path = {place->panel.caption, HeadingAbove(*place), OneLine(row.caption)};
                draft.panel = place->panel;
                drafts.push_back(std::move(draft));
                break;
            }
            case Kind::OptionButton: {
                auto [group, added] =
                    groups.try_emplace({row.container, row.containerIndex}, drafts.size());
                if (added) {
                    Draft draft;
                    draft.field.kind = FieldKind::OptionGroup;
                    draft.path = {place->panel.caption, HeadingAbove(*place)};
                    draft.panel = place->panel;
                    drafts.push_back(std::move(draft));
                }
                drafts[group->second].field.options.push_back(
                    FieldOption{std::string(row.name), OneLine(row.caption)});
                break;
            }
            default:
                break;
        }
    }
    for (Draft& draft : drafts) {
        std::erase(draft.path, std::string());
        draft.field.panel = draft.panel.caption;
    }
    Name(drafts);
    std::stable_sort(drafts.begin(), drafts.end(), [](const Draft& a, const Draft& b) {
        return std::pair(a.panel.strip, a.panel.tab) < std::pair(b.panel.strip, b.panel.tab);
    });
    std::vector<WindowField> fields;
    for (Draft& draft : drafts) {
        fields.push_back(std::move(draft.field));
    }
    return fields;
}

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

const WindowField* FindField(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const WindowField& field : WindowFields()) {
        if (Lower(field.name) == wanted) {
            return &field;
        }
    }
    return nullptr;
}

std::vector<std::string> ClosestNames(std::string_view name, size_t count) {
    const std::string wanted = Lower(name);
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const WindowField& field : WindowFields()) {
        ranked.emplace_back(EditDistance(wanted, Lower(field.name)), field.name);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (size_t i = 0; i < std::min(count, ranked.size()); ++i) {
        names.push_back(ranked[i].second);
    }
    return names;
}

std::string WhatItTakes(const WindowField& field) {
    switch (field.kind) {
        case FieldKind::Number:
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
    const std::string takes = field.name + " takes " + WhatItTakes(field);
    switch (field.kind) {
        case FieldKind::Number: {
            const bool digits =
                !value.empty() && std::all_of(value.begin(), value.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) {
                return takes + ", not \"" + VisibleText(value) + "\".";
            }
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
            if (FindOption(field, value) != nullptr) {
                return std::nullopt;
            }
            return takes + ", not \"" + VisibleText(value) + "\".";
    }
    return std::nullopt;
}

}  // namespace quorvane
