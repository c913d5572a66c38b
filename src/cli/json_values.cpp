/*
 * Turns a JSON object, as show --json writes it, into the list of assignments that set applies.
 * Each member is matched to a window field by name. It is then converted by the field's kind into
 * the text set takes, and checked by CheckValue. Every problem is reported to `err` before the
 * result is refused, so one bad member yields no assignments at all.
 */
#include "cli/json_values.h"

#include <array>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "document/posix_file_system.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// Members of show's object that say which state it is, not what it holds.
constexpr std::array<std::string_view, 5> kAboutTheState = {"File", "Game", "State", "Picture",
                                                            "Unrecognised"};

// Writes `number` in base 10, or in base 16 with capital letters, by putting the lowest digit in
// front on each turn: 255 in base 16 gives F, then FF. The do-while makes 0 come out as "0" rather
// than empty.
std::string Digits(uint64_t number, bool hexadecimal) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const uint64_t base = hexadecimal ? 16 : 10;
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[number % base]);
        number /= base;
    } while (number != 0);
    return digits;
}

// What `set` takes for the value, or the JSON type the field wants where it is of
// another.
std::optional<std::string> TextOf(const WindowField& field, const nlohmann::json& value,
                                  std::string& wanted) {
    // `wanted` is filled before the type test so that the caller can name the expected JSON type
    // when nullopt comes back.
    switch (field.kind) {
        case FieldKind::Number:
            wanted = "a whole number from 0";
            // Only an unsigned JSON integer passes. A negative or fractional number, or null,
            // falls through to nullopt.
            if (value.is_number_unsigned()) {
                return Digits(value.get<uint64_t>(), field.hexadecimal);
            }
            break;
        case FieldKind::CheckBox:
            wanted = "true or false";
            if (value.is_boolean()) {
                // true becomes "on" and false becomes "off", the words set takes for a check box.
                return value.get<bool>() ? "on" : "off";
            }
            break;
        case FieldKind::OptionGroup:
            wanted = "the caption of an option, as a string";
            if (value.is_string()) {
                return value.get<std::string>();
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Assignment>> AssignmentsFromJson(std::string_view text,
                                                           std::string_view source,
                                                           std::ostream& err) {
    // Parsing without exceptions turns malformed text into a discarded value instead of a throw.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded()) {
        ReportProblem(err, source, "this is no JSON text (as show --json writes)");
        return std::nullopt;
    }
    if (!object.is_object()) {
        ReportProblem(err, source,
                      "this is no JSON object of field names and values (as show --json "
                      "writes for one state)");
        return std::nullopt;
    }
    std::vector<Assignment> assignments;
    bool wrong = false;
    // Checking does not stop at the first problem, so every problem reaches `err` in one run.
    for (const auto& [name, value] : object.items()) {
        // Members that describe the state rather than a field are skipped without complaint.
        if (std::find(kAboutTheState.begin(), kAboutTheState.end(), name) != kAboutTheState.end()) {
            continue;
        }
        const WindowField* field = FindField(name);
        if (field == nullptr) {
            ReportProblem(
                err, source,
                "no field is named \"" + VisibleText(name) + "\" (see quorvane-state fields)");
            wrong = true;
            continue;
        }
        std::string wanted;
        std::optional<std::string> set = TextOf(*field, value, wanted);
        if (!set) {
            ReportProblem(err, source,
                          field->name + " takes " + wanted + " in JSON, not " +
                              VisibleText(value.dump(-1, ' ', true)));
            wrong = true;
            continue;
        }
        // The right JSON type is not enough: CheckValue decides whether the field takes the
        // converted text.
        if (std::optional<std::string> problem = CheckValue(*field, *set)) {
            ReportProblem(err, source, *problem);
            wrong = true;
            continue;
        }
        assignments.push_back(Assignment{field, std::move(*set)});
    }
    // Any problem refuses the whole object, so callers never get a partial list.
    if (wrong) {
        return std::nullopt;
    }
    return assignments;
}

std::optional<std::vector<Assignment>> ReadJsonAssignments(const std::string& path,
                                                           std::ostream& err) {
    std::string text;
    if (path == "-") {
        // Standard input is read to its end, and problems name it "standard input".
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return AssignmentsFromJson(text, "standard input", err);
    }
    PosixFileSystem files;
    Bytes bytes;
    // A read failure is reported against the path with the file system's reason.
    if (IoStatus status = files.Read(path, bytes); !status.ok) {
        ReportProblem(err, path, status.reason);
        return std::nullopt;
    }
    text.assign(bytes.begin(), bytes.end());
    return AssignmentsFromJson(text, path, err);
}

}  // namespace quorvane
