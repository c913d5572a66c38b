#pragma once

#include "cli/command_line.h"
#include "cli/command_support.h"

namespace quorvane {

// The commands that read states and change none.
int Show(const CommandLine& line, CommandContext& context);
int Get(const CommandLine& line, CommandContext& context);
int Diff(const CommandLine& line, CommandContext& context);
int Fields(const CommandLine& line, CommandContext& context);

}  // namespace quorvane
