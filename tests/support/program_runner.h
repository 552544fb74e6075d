#pragma once
// Running programs from the tests (on POSIX hosts): an argument vector,
// never a shell command line, with optional standard input; what the program
// printed comes back with its exit code.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wux::test {

struct ProgramResult {
  int exitCode = -1;   // -1: it could not be started, or a signal ended it
  std::string output;  // standard output (with standard error when merged)
  std::string errors;  // standard error; why it could not be started
};

struct RunOptions {
  // Every member has an initializer: callers name only what they need
  // ({.input = ...}) without a missing-initializer warning.
  std::string input{};                                             // written to standard input, which then ends
  std::string workingDirectory{};                                  // empty: the test's own
  std::vector<std::pair<std::string, std::string>> environment{};  // set or replaced
  std::vector<std::string> unsetEnvironment{};                     // names taken out
  // Standard error into output, interleaved as written (errors stays empty).
  bool mergeErrors = false;
  // > 0: no file the program writes may grow past that many bytes
  // (RLIMIT_FSIZE through prlimit, SIGXFSZ ignored), so that a write fails
  // as on a full disk.
  int64_t fileSizeLimit = 0;
};

// argv[0] is the program's path, or a name looked up on PATH.
ProgramResult RunProgram(std::vector<std::string> argv, const RunOptions& options = {});

// This process's environment with the changes of `options` ("NAME=value"
// entries).
std::vector<std::string> ChildEnvironment(const RunOptions& options);

// The host path of a program this build made (src/app/NAME), in the build
// folder CTest names (WUX_BINARY_DIR), else the one the tests were built in.
std::string BuiltProgram(const std::string& name);

// wux-setup and wux of this build with arguments and standard input; their
// standard output and error together in output.
ProgramResult RunWuxSetup(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& unsetEnvironment = {}, int64_t fileSizeLimit = 0);
ProgramResult RunWux(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace wux::test
