/*
 * Starts a program built under WUX_BINARY_DIR with the given arguments and a copy of this
 * process's environment minus the named variables, and can put a file size limit on it. It writes
 * the input to the program's standard input and collects standard output and error from one pipe
 * until end of file. It then waits for the program and returns what it printed with its exit code.
 */
#include "forms/program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace wux::test {

namespace {

ProgramResult RunBuiltProgram(const std::string& programName, const std::vector<std::string>& args, const std::string& input,
                              const std::vector<std::string>& unsetEnvironment, int64_t fileSizeLimit) {
  const char* binaryDir = std::getenv("WUX_BINARY_DIR");
  // Without this variable the built programs cannot be located, so the calling test fails at once
  // with this message.
  if (!binaryDir) throw std::runtime_error("WUX_BINARY_DIR is not set");
  const std::string program = std::string(binaryDir) + "/src/app/" + programName;

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool drop = false;
    // rfind at position 0 is a prefix test on NAME=, so FOO drops FOO=1 but keeps FOOBAR=1.
    for (const std::string& name : unsetEnvironment) drop = drop || entry.rfind(name + "=", 0) == 0;
    if (!drop) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // prlimit (util-linux) sets the limit and runs the program; an ignored
  // SIGXFSZ stays ignored across both execs.
  if (fileSizeLimit > 0) argv.insert(argv.begin(), {"/usr/bin/prlimit", "--fsize=" + std::to_string(fileSizeLimit), "--"});
  std::vector<char*> argp;
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);

  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  // The child inherits this disposition: an ignored SIGXFSZ makes a write past the limit fail
  // instead of killing the program. The parent's own handler is restored right after the spawn.
  const auto savedXfsz = signal(SIGXFSZ, fileSizeLimit > 0 ? SIG_IGN : SIG_DFL);
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  signal(SIGXFSZ, savedXfsz);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's pipe ends, so the read loop below sees end of file once the
  // program and anything it started have closed standard output and error.
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  }
  // The answers are short: they fit the pipe, so writing them first cannot block.
  signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, writing to a program that has already exited returns an error instead of
  // ending the test process.
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    // The program ended before reading; its output tells why.
  }
  close(in[1]);
  ProgramResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal reports -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

ProgramResult RunWuxSetup(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& unsetEnvironment, int64_t fileSizeLimit) {
  return RunBuiltProgram("wux-setup", args, input, unsetEnvironment, fileSizeLimit);
}

ProgramResult RunWux(const std::vector<std::string>& args, const std::string& input) {
  return RunBuiltProgram("wux", args, input, {}, 0);
}

}  // namespace wux::test
