#pragma once
// What both programs do with their command lines: read a path argument,
// and run the chosen command with its errors turned into a message and an
// exit code.

#include <functional>
#include <string>

namespace wux::app {

// A path given on the command line as a Windows path ("C:\Games\Demo",
// UTF-8) or as a host path, in the Windows form the engine speaks. A
// Windows path the code page cannot hold raises an Exception that says so.
std::string WindowsPathArgument(const std::string& arg);

// Runs a command body, turning exceptions into a one-line message on
// standard error and exit code kExitFailed.
int RunGuarded(const char* tool, const std::function<int()>& body);

}  // namespace wux::app
