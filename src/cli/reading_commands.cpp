/*
 * Implements show, get, diff and fields. Read opens one state in a StateSession, takes its picture
 * and closes the session. It then gathers what show needs: the JSON object, the text block, and
 * each field's shown value and unrecognised bytes in WindowFields() order. Show prints that, and
 * Diff compares two of them index by index. Get checks all field names before opening the state.
 * Fields lists what each field takes without opening any state.
 */
#include "cli/reading_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/picture_command.h"
#include "cli/state_command.h"
#include "cli/state_json.h"
#include "cli/window_fields.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// A state as read, its session let go: a running game runs again at once.
struct ReadState {
    // "File" or "Game", and its name.
    std::string what;
    std::string name;
    Json json;
    // Each field as show prints it, in WindowFields() order.
    std::vector<std::string> shown;
    // Per field, the bytes the window did not recognise, or nullopt, indexed like `shown`.
    std::vector<std::optional<std::string>> unrecognised;
    // The whole block show prints for this state.
    std::string text;
};

std::optional<ReadState> Read(const StateSource& source, CommandContext& context) {
    StateSession session(context.backupFolder, {}, &context.input);
    if (!OpenSource(session, source)) {
        ReportProblems(context.err, source.Name(), session);
        return std::nullopt;
    }
    const PictureFinding picture = session.Picture();
    // The session is closed before formatting; values are still read from it afterwards.
    session.Close();
    // What the window says as it loads (a value it corrects) goes with the values.
    ReportProblems(context.err, source.Name(), session);
    ReadState state;
    state.what = session.IsLive() ? "Game" : "File";
    // A running game is named by its title, a file by its path as given.
    state.name = VisibleText(session.IsLive() ? session.Title() : source.path);
    state.json = StateJson(session, state.what, state.name, PictureJson(picture));
    state.text = state.what + ": " + state.name + "\nState: " + session.Kind() +
                 "\nPicture: " + PictureLine(picture) + "\n";
    // A panel heading is written whenever a field's panel differs from the previous field's.
    // Fields of one panel share a heading only when they are adjacent in WindowFields().
    std::string_view panel;
    for (const WindowField& field : WindowFields()) {
        state.shown.push_back(session.Shown(field));
        state.unrecognised.push_back(session.Unrecognised(field));
        if (field.panel != panel) {
            panel = field.panel;
            state.text += "\n[" + std::string(panel) + "]\n";
        }
        state.text += field.name + ": " + state.shown.back() + "\n";
    }
    return state;
}

// How diff's header names a state: as show names it, with the state of a file of
// several.
std::string Heading(const StateSource& source, const ReadState& state) {
    // A port, or a source with no entry, is named as show names it; otherwise the entry within the
    // file is added in parentheses.
    return source.entry.empty() || source.port
               ? state.name
               : state.name + " (" + VisibleText(source.entry) + ")";
}

}  // namespace

int Show(const CommandLine& line, CommandContext& context) {
    const std::optional<std::vector<StateSource>> sources = StatesOf(line.arguments, context.err);
    if (!sources) {
        return kMisused;
    }
    if (sources->empty()) {
        return Misuse(context.err, "show takes a state");
    }
    const bool json = line.Has(kJsonOption.name);
    Json states = Json::array();
    int status = kSucceeded;
    bool first = true;
    // A state that cannot be read marks the run failed, but the remaining states are still shown.
    for (const StateSource& source : *sources) {
        std::optional<ReadState> state = Read(source, context);
        if (!state) {
            status = kFailed;
            continue;
        }
        if (json) {
            states.push_back(std::move(state->json));
        } else {
            // `first` turns false only after a state is printed, so blank lines fall only between
            // printed blocks.
            context.out << (first ? "" : "\n") << state->text;
        }
        first = false;
    }
    // With several states the JSON is an array holding only the states that were read. With one
    // state it is that state's object, and nothing at all if it failed.
    if (json && sources->size() > 1) {
        context.out << JsonText(states);
    } else if (json && !states.empty()) {
        context.out << JsonText(states.front());
    }
    return status;
}

int Get(const CommandLine& line, CommandContext& context) {
    const FirstState split = SplitFirstState(line);
    const std::optional<std::vector<StateSource>> sources = StatesOf(split.state, context.err);
    if (!sources) {
        return kMisused;
    }
    // Exactly one state and at least one field name are required.
    if (sources->size() != 1 || split.rest.empty()) {
        return Misuse(context.err, "get takes a state and the names of fields");
    }
    // Every name is checked before the state is read.
    std::vector<const WindowField*> fields;
    for (const std::string& name : split.rest) {
        if (const WindowField* field = FindField(name)) {
            fields.push_back(field);
        } else {
            Report(context.err, {}, UnknownFieldProblem(name));
        }
    }
    // Any unknown name ends the command as misuse once all names have been reported, before the
    // state is opened.
    if (fields.size() != split.rest.size()) {
        return kMisused;
    }
    const StateSource& source = sources->front();
    StateSession session(context.backupFolder, {}, &context.input);
    if (!OpenSource(session, source)) {
        ReportProblems(context.err, source.Name(), session);
        return kFailed;
    }
    session.Close();
    ReportProblems(context.err, source.Name(), session);
    for (const WindowField* field : fields) {
        // One line per name in the order asked; a name given twice is printed twice.
        context.out << session.Shown(*field) << '\n';
    }
    return kSucceeded;
}

int Diff(const CommandLine& line, CommandContext& context) {
    const std::optional<std::vector<StateSource>> sources = StatesOf(line.arguments, context.err);
    if (!sources) {
        return kMisused;
    }
    if (sources->size() != 2) {
        return Misuse(context.err, "diff takes two states");
    }
    // Each side is read, and a running game let go, before the other is opened.
    std::vector<ReadState> sides;
    for (const StateSource& source : *sources) {
        if (std::optional<ReadState> state = Read(source, context)) {
            sides.push_back(std::move(*state));
        }
    }
    // A side that could not be read has already reported its problems; diff then ends with
    // kMisused.
    if (sides.size() != 2) {
        return kMisused;
    }
    const ReadState& a = sides[0];
    const ReadState& b = sides[1];
    std::string lines;
    Json differing = Json::object();
    Json unrecognised = Json::object();
    size_t i = 0;
    // Fields are compared by their shown text; `i` pairs each field with its entry on both sides.
    for (const WindowField& field : WindowFields()) {
        if (a.shown[i] != b.shown[i]) {
            lines += field.name + ": " + a.shown[i] + " | " + b.shown[i] + "\n";
            // In JSON each differing field maps to a pair: the first state's JSON value, then the
            // second's.
            differing[field.name] = Json::array({a.json[field.name], b.json[field.name]});
            // Unrecognised bytes are listed only for a differing field, with null for a side that
            // has none.
            if (a.unrecognised[i] || b.unrecognised[i]) {
                const auto bytes = [](const std::optional<std::string>& raw) {
                    return raw ? Json(*raw) : Json(nullptr);
                };
                unrecognised[field.name] =
                    Json::array({bytes(a.unrecognised[i]), bytes(b.unrecognised[i])});
            }
        }
        ++i;
    }
    // The "Unrecognised" member appears only when some differing field had such bytes.
    if (!unrecognised.empty()) {
        differing["Unrecognised"] = unrecognised;
    }
    if (line.Has(kJsonOption.name)) {
        context.out << JsonText(differing);
    } else if (!lines.empty()) {
        context.out << "--- " << Heading(sources->at(0), a) << "\n+++ "
                    << Heading(sources->at(1), b) << '\n'
                    << lines;
    }
    // Success only when no shown value differs, so the status alone tells whether the states
    // match.
    return lines.empty() ? kSucceeded : kFailed;
}

int Fields(const CommandLine& line, CommandContext& context) {
    // fields takes no operands.
    if (!line.Operands().empty()) {
        return Misuse(context.err, "fields takes nothing more");
    }
    if (line.Has(kJsonOption.name)) {
        context.out << JsonText(FieldsJson());
        return kSucceeded;
    }
    for (const WindowField& field : WindowFields()) {
        context.out << field.name << ": " << WhatItTakes(field) << '\n';
    }
    return kSucceeded;
}

}  // namespace quorvane
