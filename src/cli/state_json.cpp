/*
 * Turns what a StateSession shows into JSON for show --json and fields --json. TypedValue converts
 * a field's window text into a number, a boolean, a caption or null, and StateJson gathers these
 * for one state with the unrecognised bytes last. FieldsJson describes each field's form, and
 * JsonText renders the result. ordered_json keeps members in insertion order, so output follows
 * WindowFields().
 */
#include "cli/state_json.h"

#include <charconv>
#include <utility>

namespace quorvane {

std::optional<long long> NumberOfBox(const WindowField& field, std::string_view text) {
    // The sign is taken off by hand and put back afterwards, so "-1A" in a hexadecimal box gives
    // -26. An empty text, a lone "-", stray characters or a number too large for long long give
    // nothing.
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number,
                                              field.hexadecimal ? 16 : 10);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -number : number;
}

Json TypedValue(const WindowField& field, const std::string& value) {
    switch (field.kind) {
        case FieldKind::Number:
            // A number box whose text is no number becomes null rather than failing the whole
            // state.
            if (std::optional<long long> number = NumberOfBox(field, value)) {
                return *number;
            }
            return nullptr;
        case FieldKind::CheckBox:
            // Anything but "on" is false.
            return value == "on";
        case FieldKind::OptionGroup:
            if (value == kNoOptionChosen) {
                return nullptr;
            }
            return value;
    }
    // Reached only for a kind outside the three cases.
    return nullptr;
}

Json StateJson(StateSession& session, std::string_view what, const std::string& name,
               Json picture) {
    Json state = Json::object();
    state[std::string(what)] = name;
    state["State"] = session.Kind();
    state["Picture"] = std::move(picture);
    // Unrecognised is built beside the fields and added last, and it stays an empty object where
    // every field was recognised.
    Json unrecognised = Json::object();
    for (const WindowField& field : WindowFields()) {
        state[field.name] = TypedValue(field, session.Value(field));
        if (std::optional<std::string> raw = session.Unrecognised(field)) {
            unrecognised[field.name] = *raw;
        }
    }
    state["Unrecognised"] = unrecognised;
    return state;
}

Json FieldsJson() {
    Json fields = Json::object();
    for (const WindowField& field : WindowFields()) {
        Json form = Json::object();
        switch (field.kind) {
            case FieldKind::Number:
                form["form"] = "number";
                // The decimal digits of field.largest are read as the box reads text. A
                // hexadecimal box with largest 99 reports 153, a decimal one 99; value_or keeps
                // largest where the digits do not parse.
                form["largest"] =
                    NumberOfBox(field, std::to_string(field.largest)).value_or(field.largest);
                form["hexadecimal"] = field.hexadecimal;
                break;
            case FieldKind::CheckBox:
                form["form"] = "box";
                break;
            case FieldKind::OptionGroup: {
                form["form"] = "options";
                Json captions = Json::array();
                for (const FieldOption& option : field.options) {
                    captions.push_back(option.caption);
                }
                form["options"] = captions;
                break;
            }
        }
        fields[field.name] = form;
    }
    return fields;
}

std::string JsonText(const Json& json) {
    // Every text was made visible, and so is UTF-8; a byte that slipped through is
    // replaced rather than written.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quorvane
