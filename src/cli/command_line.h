#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// What an option takes after its name.
enum class OptionValue {
    None,
    // A value, as "--opt=VALUE" or as the next argument.
    Required,
    // A value only as "--opt=VALUE", or none: the next argument could be a file.
    OnlyAttached,
};

// One option a command takes.
struct OptionRow {
    std::string_view name;
    OptionValue value = OptionValue::None;
    // What a missing or empty value is told, for an option that takes one.
    std::string_view missing = {};
};

// One argument as read: an option with its value, or an operand.
struct Argument {
    // The option's name as its row gives it; empty for an operand.
    std::string_view option;
    // The operand, or the option's value (empty where it has none).
    std::string value;
    // An operand that came after "--".
    bool afterDashes = false;
    // An option given a value, even an empty one ("--retroarch=").
    bool valued = false;

    bool Is(std::string_view name) const { return option == name; }
};

// A command's arguments, read against its options.
struct CommandLine {
    // In the order given: an option may matter for what follows it.
    std::vector<Argument> arguments;
    // Whether "--" ended the options.
    bool dashes = false;
    // Why the line cannot be read; empty when it can.
    std::string problem;
    // The problem is an option that the command does not take.
    bool unknownOption = false;

    bool Has(std::string_view option) const;
    // The operands, in order.
    std::vector<std::string> Operands() const;
};

// Reads `arguments` against `options`: an option that takes a value takes it as
// "--opt=VALUE" or as the next argument, options stand anywhere before "--", and
// "-" alone is an operand (standard input). Anything else that starts with "-" and
// that no row names is refused.
CommandLine ReadCommandLine(std::span<const std::string> arguments,
                            std::span<const OptionRow> options);

}  // namespace quorvane
