#pragma once
// The tool wux parses its command line with CLI11: the help layout, usage
// errors and program options it shares with the setup program's own parser
// (option_parser.h), over CLI11's App.

#include <CLI/CLI.hpp>

#include "app/common/shell_completion.h"

namespace wux::app {

// Parses the command line; help, --version and the completion script give
// kExitOk, a usage error prints the problem and gives kExitUsage. Returns -1
// when parsing succeeded.
int ParseCommandLine(CLI::App& app, int argc, char** argv);

// Adds --version ("NAME VERSION" on standard output, exit 0) and the hidden
// --completion-script SHELL, which prints the bash, zsh or fish completion
// of the whole command line as it stands when parsing begins.
void AddProgramInfoOptions(CLI::App& app);

// The command line of `app` with its subcommands, as parsing would see it.
CompletionCommand DescribeCommandLine(const CLI::App& app);

}  // namespace wux::app
