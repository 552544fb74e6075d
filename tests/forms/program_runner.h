#pragma once
// Runs the wux-setup of this build with arguments and standard input, and
// collects what it prints (standard output and error together).

#include <string>
#include <vector>

namespace wux::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;
};

ProgramResult RunWuxSetup(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& unsetEnvironment = {});

}  // namespace wux::test
