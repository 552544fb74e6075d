#pragma once
// Reads .lnk files back with Debian's lnkinfo (liblnk-utils).

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <optional>
#include <string>
#include <vector>

namespace wux::test {

#ifndef _WIN32
// Standard output of a program run with an argument vector; nothing when it
// cannot be started or fails.
inline std::optional<std::string> CaptureOutput(std::vector<std::string> argv) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}
#endif

// The value of one "Name : value" line of lnkinfo's report, if present.
inline std::optional<std::string> LnkField(const std::string& report, const std::string& name) {
  size_t at = 0;
  while ((at = report.find(name, at)) != std::string::npos) {
    const size_t lineStart = report.rfind('\n', at) + 1;
    const size_t lineEnd = report.find('\n', at);
    const std::string line = report.substr(lineStart, lineEnd - lineStart);
    const size_t colon = line.find(": ");
    if (line.find_first_not_of('\t') == at - lineStart && colon != std::string::npos) return line.substr(colon + 2);
    at += name.size();
  }
  return std::nullopt;
}

}  // namespace wux::test
