/*
 * Reads a command's arguments against its table of options into a CommandLine, keeping the order
 * given and stopping at the first problem; Has and Operands then answer questions about the
 * result.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "document/visible_text.h"

namespace quorvane {

namespace {

// The first row whose name is exactly `name`; null when no row has it.
const OptionRow* FindOption(std::span<const OptionRow> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const OptionRow& row) { return row.name == name; });
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

bool CommandLine::Has(std::string_view option) const {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const Argument& argument) { return argument.Is(option); });
}

std::vector<std::string> CommandLine::Operands() const {
    std::vector<std::string> operands;
    for (const Argument& argument : arguments) {
        if (argument.option.empty()) {
            operands.push_back(argument.value);
        }
    }
    return operands;
}

CommandLine ReadCommandLine(std::span<const std::string> arguments,
                            std::span<const OptionRow> options) {
    CommandLine line;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& text = arguments[at];
        // After "--", a lone "-", or a word not starting with '-', the word is an operand that
        // records whether "--" came before it.
        if (line.dashes || text == "-" || !text.starts_with('-')) {
            line.arguments.push_back(Argument{{}, text, line.dashes, false});
            continue;
        }
        if (text == "--") {
            line.dashes = true;
            continue;
        }
        const size_t equals = text.find('=');
        // The name is the word up to '=', or the whole word; a short "-x" is looked up like any
        // name and refused unless a row has it.
        const std::string_view name = std::string_view(text).substr(0, equals);
        const OptionRow* row = FindOption(options, name);
        if (row == nullptr) {
            line.problem = "no option is named \"" + VisibleText(name) + "\"";
            line.unknownOption = true;
            return line;
        }
        Argument argument{row->name, {}, false, false};
        if (equals != std::string::npos) {
            if (row->value == OptionValue::None) {
                line.problem = std::string(row->name) + " takes no value";
                return line;
            }
            argument.value = text.substr(equals + 1);
            argument.valued = true;
        } else if (row->value == OptionValue::Required && at + 1 < arguments.size()) {
            argument.value = arguments[++at];
            argument.valued = true;
        }
        // For a Required option, an empty value from "--opt=" or from a bare option given last
        // gets the row's own message. An OnlyAttached option may keep an empty value.
        if (row->value == OptionValue::Required && argument.value.empty()) {
            line.problem = std::string(row->missing);
            return line;
        }
        line.arguments.push_back(std::move(argument));
    }
    return line;
}

}  // namespace quorvane
