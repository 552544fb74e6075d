#pragma once
// A program run on a pseudo-terminal, as a person runs it in a terminal
// window: what it prints is read as it comes, keys are typed (Enter as
// "\r", Ctrl-C as "\x03", which the terminal turns into SIGINT for the
// program), and its exit code is waited for. For Linux hosts.

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/program_runner.h"

namespace wux::test {

class TerminalSession {
public:
  // argv[0] is the program's path; the environment and working folder come
  // from `options` (input and the other members are not used).
  explicit TerminalSession(const std::vector<std::string>& argv, const RunOptions& options = {});
  // A program still running is killed.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads until `text` has appeared after what the previous waits found;
  // false when the program ended first or `timeoutMs` passed.
  bool WaitFor(const std::string& text, int timeoutMs = 60000);
  void Type(const std::string& keys);
  // The exit code; -1 when a signal ended the program or it was still
  // running after `timeoutMs` (then it is killed).
  int Wait(int timeoutMs = 60000);
  // Everything the program printed so far.
  const std::string& Output() const { return output_; }

private:
  // Reads what is there within `timeoutMs`; false at the end of the output.
  bool Read(int timeoutMs);

  int terminal_ = -1;  // the pseudo-terminal's controlling side
  pid_t pid_ = -1;
  std::string output_;
  size_t found_ = 0;  // where the next WaitFor looks from
};

}  // namespace wux::test
