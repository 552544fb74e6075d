/*
 * Starts a program with posix_spawnp, its standard streams on pipes, and gathers what it prints
 * and its exit code. RunProgram prefixes prlimit when a file size limit is asked, then spawns with
 * the pipe ends dup'd onto descriptors 0, 1 and 2. It closes its own copies of those ends, polls
 * all three pipes until each is closed, and only then waits for the child. The small classes are
 * scope guards, so a throw from poll still closes descriptors, restores SIGPIPE and reaps the
 * child. RunWux and RunWuxSetup run this build's programs, errors merged into output.
 */
#include "support/program_runner.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace wux::test {
namespace {

// A file descriptor, closed with its owner.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  // The source is left at -1, so only one object closes a descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
};

// Both ends close on exec: the child gets only the copies it is given.
struct Pipe {
  Fd read, write;
};

Pipe MakePipe() {
  int fds[2];
  // Close-on-exec: the child gets a pipe only through the dup2 onto 0, 1 or 2, which clears the
  // flag on the copy; if it kept its own input's write end, it would never see end of input.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  return {Fd(fds[0]), Fd(fds[1])};
}

class FileActions {
public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* Get() { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

// The child starts with SIGPIPE at its default, whatever this process does
// with it, and SIGXFSZ too unless it is to inherit an ignored one.
class SpawnAttributes {
public:
  explicit SpawnAttributes(bool inheritFileSizeSignal) {
    posix_spawnattr_init(&attributes_);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    // A signal ignored here would stay ignored across exec; SIGXFSZ keeps RunProgram's ignore only
    // when asked, so that a write past the limit fails instead of ending the program.
    if (!inheritFileSizeSignal) sigaddset(&set, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes_, &set);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* Get() const { return &attributes_; }

private:
  posix_spawnattr_t attributes_;
};

// A signal's handling, changed for the guard's lifetime.
class SignalHandling {
public:
  SignalHandling(int signal, void (*handler)(int)) : signal_(signal), saved_(std::signal(signal, handler)) {}
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;
  ~SignalHandling() { std::signal(signal_, saved_); }

private:
  int signal_;
  void (*saved_)(int);
};

// A started child, waited for at the latest when the owner goes.
class Child {
public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Reaping here leaves no zombie when RunProgram throws after the spawn.
  ~Child() { Wait(); }
  // Its exit code, or -1 when it did not exit normally.
  int Wait() {
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
      pid_ = 0;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return code_;
  }

private:
  pid_t pid_;
  int code_ = -1;
};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers go into the strings' buffers, valid while those strings live unchanged; exec
  // expects the final null.
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool Names(const std::string& entry, const std::string& name) {
  // "PATH=/bin" names PATH; "PATHX=1" and "PATH" alone do not.
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

}  // namespace

// Entries unset or replaced are dropped, then the replacements are appended: with PATH and HOME
// set and environment {PATH, /x}, the result is HOME's entry, then PATH=/x.
std::vector<std::string> ChildEnvironment(const RunOptions& options) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool unset = std::any_of(options.unsetEnvironment.begin(), options.unsetEnvironment.end(),
                                   [&](const std::string& name) { return Names(entry, name); });
    const bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                      [&](const auto& value) { return Names(entry, value.first); });
    if (!unset && !replaced) environment.push_back(entry);
  }
  for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
  return environment;
}

ProgramResult RunProgram(std::vector<std::string> argv, const RunOptions& options) {
  // prlimit (util-linux) sets the limit and runs the program; an ignored
  // SIGXFSZ stays ignored across both execs.
  if (options.fileSizeLimit > 0)
    argv.insert(argv.begin(), {"/usr/bin/prlimit", "--fsize=" + std::to_string(options.fileSizeLimit), "--"});
  // Taken only after the prlimit insertion, which can move the strings.
  std::vector<char*> args = Pointers(argv);
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> envp = Pointers(environment);

  Pipe in = MakePipe(), out = MakePipe(), err = MakePipe();
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.Get(), in.read.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(actions.Get(), out.write.Get(), STDOUT_FILENO);
  // Merged, descriptors 1 and 2 are one pipe and keep their order; the err pipe then has no writer
  // in the child and ends at once.
  posix_spawn_file_actions_adddup2(actions.Get(), (options.mergeErrors ? out : err).write.Get(), STDERR_FILENO);
  if (!options.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingDirectory.c_str());
  pid_t pid = 0;
  int spawned = 0;
  {
    std::optional<SignalHandling> fileSize;
    // SIGXFSZ is ignored here only during the spawn, for the child to inherit.
    if (options.fileSizeLimit > 0) fileSize.emplace(SIGXFSZ, SIG_IGN);
    const SpawnAttributes attributes(options.fileSizeLimit > 0);
    spawned = posix_spawnp(&pid, args[0], actions.Get(), attributes.Get(), args.data(), envp.data());
  }
  // Output pipes end only when no writer is left, and a write to a child that quit fails only when
  // no reader is left, so the parent drops the child's ends.
  in.read.Close();
  out.write.Close();
  err.write.Close();
  ProgramResult result;
  if (spawned != 0) {
    (options.mergeErrors ? result.output : result.errors) = "cannot start " + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  Child child(pid);

  // Input, output and errors all at once: a program that prints much before
  // it reads, or reads much before it prints, blocks neither side.
  const SignalHandling brokenPipes(SIGPIPE, SIG_IGN);
  size_t written = 0;
  // No input: the end closes at once and the child reads end of file; with SIGPIPE ignored,
  // writing to a child that quit fails with EPIPE instead of ending the tests.
  if (options.input.empty()) in.write.Close();
  char buffer[4096];
  // Ends close on end of file or error, so the loop lasts until the input is written or refused
  // and each output pipe has lost its last writer.
  while (in.write.IsOpen() || out.read.IsOpen() || err.read.IsOpen()) {
    std::vector<pollfd> waits;
    if (in.write.IsOpen()) waits.push_back({in.write.Get(), POLLOUT, 0});
    if (out.read.IsOpen()) waits.push_back({out.read.Get(), POLLIN, 0});
    if (err.read.IsOpen()) waits.push_back({err.read.Get(), POLLIN, 0});
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (const pollfd& w : waits) {
      if (w.revents == 0) continue;
      if (w.fd == in.write.Get()) {
        // At most PIPE_BUF bytes: a pipe that polls writable takes them whole.
        const size_t chunk = std::min<size_t>(options.input.size() - written, PIPE_BUF);
        // written advances by what each write took: with PIPE_BUF 4096, 10000 bytes go as 4096,
        // 4096 and 1808, and the last write closes the end.
        const ssize_t n = ::write(w.fd, options.input.data() + written, chunk);
        if (n < 0 && errno == EINTR) continue;
        // A program that ends before it read everything: its output tells why.
        if (n <= 0 || (written += static_cast<size_t>(n)) == options.input.size()) in.write.Close();
        continue;
      }
      Fd& from = w.fd == out.read.Get() ? out.read : err.read;
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        from.Close();
        continue;
      }
      (&from == &out.read ? result.output : result.errors).append(buffer, static_cast<size_t>(n));
    }
  }
  result.exitCode = child.Wait();
  return result;
}

std::string BuiltProgram(const std::string& name) {
  const char* binaryDir = std::getenv("WUX_BINARY_DIR");
  // With WUX_BINARY_DIR=/b, "wux" gives /b/src/app/wux; unset, the compile-time WUX_BUILD_DIR is
  // used.
  return std::string(binaryDir ? binaryDir : WUX_BUILD_DIR) + "/src/app/" + name;
}

ProgramResult RunWuxSetup(const std::vector<std::string>& args, const std::string& input,
                          const std::vector<std::string>& unsetEnvironment, int64_t fileSizeLimit) {
  std::vector<std::string> argv = {BuiltProgram("wux-setup")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(
      std::move(argv),
      {.input = input, .unsetEnvironment = unsetEnvironment, .mergeErrors = true, .fileSizeLimit = fileSizeLimit});
}

ProgramResult RunWux(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv = {BuiltProgram("wux")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(std::move(argv), {.input = input, .mergeErrors = true});
}

}  // namespace wux::test
