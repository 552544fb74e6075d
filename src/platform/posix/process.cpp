/*
 * Finds, starts and waits for host programs without a shell. FindProgram walks a colon-separated
 * search path. SpawnProcess builds an argument vector and an environment, which is the parent's
 * with the requested values replaced, and runs posix_spawn, changing folder first when one is
 * given. WaitForProcess or DetachProcess then reaps the child.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// The parent's environment, copied by MergedEnvironment.
extern char** environ;

namespace wux {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // stat follows links; the target must be a regular file that this process may execute.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The process's environment with the given values set or replaced.
std::vector<std::string> MergedEnvironment(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& change : changes) {
      const std::string& name = change.first;
      // An entry is dropped when it starts with the name and '='; the match is case-sensitive, so
      // "Path" does not replace "PATH".
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
        replaced = true;
    }
    if (!replaced) env.push_back(entry);
  }
  // Changes follow the inherited entries in the given order; a name given twice appears twice.
  for (const auto& [name, value] : changes) {
    std::string entry = name;
    entry.push_back('=');
    entry.append(value);
    env.push_back(std::move(entry));
  }
  return env;
}

// The pointers point into the strings, which must stay alive and unresized while they are used;
// the trailing nullptr ends the list as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string CurrentProgramPath() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
  // readlink writes no terminating zero, so the length comes from n; a failure gives an empty
  // string.
  return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

std::string ProgramSearchPath() {
  const char* path = std::getenv("PATH");
  return path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath) {
  if (name.empty()) return std::nullopt;
  // A name with a slash is only checked where it is and never searched.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? std::optional(name) : std::nullopt;
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    // An empty element means the current folder, so ":/bin" tries "./name" then "/bin/name", and a
    // trailing ':' ends with "./name".
    std::string candidate = end > start ? searchPath.substr(start, end - start) : std::string(".");
    candidate.push_back('/');
    candidate.append(name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<pid_t> SpawnProcess(const ProcessCommand& command, int& error) {
  error = 0;
  if (command.argv.empty()) {
    error = EINVAL;
    return std::nullopt;
  }
  // Copies are made because Pointers needs writable character data.
  std::vector<std::string> args = command.argv;
  std::vector<std::string> env = MergedEnvironment(command.environment);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!command.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, command.workingDirectory.c_str());
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must already be a path, as FindProgram returns.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns the error number itself rather than setting errno.
    error = rc;
    return std::nullopt;
  }
  return pid;
}

int WaitForProcess(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A wait interrupted by a signal is retried.
    if (errno != EINTR) return -1;
  }
  // A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DetachProcess(pid_t pid) {
  // The detached thread blocks in waitpid so that the child leaves no zombie; its status is
  // dropped.
  std::thread([pid] { WaitForProcess(pid); }).detach();
}

}  // namespace wux
