/*
 * Runs a program on a pseudo-terminal from forkpty and keeps all it prints in output_. Read takes
 * one chunk within a timeout; WaitFor searches output_ past found_ and reads until a deadline, and
 * Wait reaps the child while still reading.
 */
#include "support/terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace wux::test {
namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int64_t Now() {
  using namespace std::chrono;
  // A steady clock: deadlines do not move when the wall clock is set.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv, const RunOptions& options) {
  // Everything the child needs is made before it is forked.
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argp = Pointers(args), envp = Pointers(environment);
  pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // Between fork and exec the child only changes directory and calls execve, which does not
    // search PATH; 126 marks a failed chdir, 127 a failed execve, and _exit skips exit handlers
    // and stdio buffers copied from the parent.
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(126);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

bool TerminalSession::Read(int timeoutMs) {
  pollfd wait{terminal_, POLLIN, 0};
  const int ready = ::poll(&wait, 1, timeoutMs);
  // EINTR counts as no data yet, any other poll error as the end.
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  // EIO: the program's side of the terminal is closed.
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

bool TerminalSession::WaitFor(const std::string& text, int timeoutMs) {
  const int64_t end = Now() + timeoutMs;
  for (;;) {
    if (const size_t at = output_.find(text, found_); at != std::string::npos) {
      // With output "x > y > ", two WaitFor(" > ") calls find 1 then 5, leaving found_ at 4 and
      // then 8.
      found_ = at + text.size();
      return true;
    }
    const int64_t left = end - Now();
    if (left <= 0 || !Read(static_cast<int>(left))) return false;
  }
}

void TerminalSession::Type(const std::string& keys) {
  for (size_t done = 0; done < keys.size();) {
    const ssize_t n = ::write(terminal_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("typing: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
}

int TerminalSession::Wait(int timeoutMs) {
  const int64_t end = Now() + timeoutMs;
  while (pid_ > 0) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      // What it printed last.
      for (pollfd more{terminal_, POLLIN, 0}; ::poll(&more, 1, 0) > 0 && Read(0);) {}
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // pid_ stays set, so the destructor kills and reaps it.
    if (Now() >= end) return -1;
    // What the program prints must not fill the terminal and stop it.
    Read(20);
  }
  return -1;
}

}  // namespace wux::test
