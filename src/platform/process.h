#pragma once
// Starting host programs: an argument vector, a working folder and extra
// environment values, never a shell command line.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wux {

struct ProcessCommand {
  std::vector<std::string> argv;                                 // argv[0]: host path of the program
  std::string workingDirectory;                                  // host path; empty: the current folder
  std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
};

// The host path of the running program.
std::string CurrentProgramPath();

// The value of PATH, or the usual system folders when it is unset.
std::string ProgramSearchPath();
// The host path of an executable file named `name` in one of the folders of
// `searchPath` (separated by ':', on Windows by ';'), or nothing.
std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath);

// Starts the command. Returns its process id, or nothing with `error` set to
// the errno of the failure (program missing, folder missing, ...).
std::optional<pid_t> SpawnProcess(const ProcessCommand& command, int& error);
// Waits for a started process; its exit status, or -1 when it did not exit
// normally.
int WaitForProcess(pid_t pid);
// Lets a started process run on its own; it is reaped when it ends.
void DetachProcess(pid_t pid);

}  // namespace wux
