#pragma once
// What both programs answer to --version, and the options every program
// has besides its own: --version and the hidden generator of its shell
// completions.

#include <string>

#include <CLI/CLI.hpp>

namespace wux::app {

// "0.2.0", followed by " (commit 1a2b3c4d5e6f)" when the build came from a
// git checkout.
std::string VersionText();

// Adds --version ("NAME VERSION" on standard output, exit 0) and the hidden
// --completion-script SHELL, which prints the bash, zsh or fish completion
// of the whole command line as it stands when parsing begins.
void AddProgramInfoOptions(CLI::App& app);

}  // namespace wux::app
