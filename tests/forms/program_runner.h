#pragma once
// Runs the wux-setup (or wux) of this build with arguments and standard input, and
// collects what it prints (standard output and error together).

#include <cstdint>
#include <string>
#include <vector>

namespace wux::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;
};

// fileSizeLimit > 0: no file the program writes may grow past that many
// bytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write fails as on a full
// disk).
ProgramResult RunWuxSetup(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& unsetEnvironment = {}, int64_t fileSizeLimit = 0);
ProgramResult RunWux(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace wux::test
