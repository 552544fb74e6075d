#pragma once
// Options every command takes to describe the host: the prefix, extra
// drives and the code page of the system's 8-bit names.

#include <CLI/CLI.hpp>

#include "platform/host.h"

namespace wux::app {

void AddHostOptions(CLI::App& app, HostOptions& options);

// A path given on the command line as a Windows path ("C:\Games\Demo",
// UTF-8) or as a host path, in the Windows form the engine speaks.
std::string WindowsPathArgument(const std::string& arg);

// Runs a command body, turning exceptions into a one-line message on
// standard error and exit code 1.
int RunGuarded(const char* tool, const std::function<int()>& body);

// Parses the command line; help gives 0, a usage error prints the problem
// and gives 2. Returns -1 when parsing succeeded.
int ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace wux::app
