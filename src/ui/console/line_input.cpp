/*
 * Reads console input line by line while watching for the interrupt key. The handler that
 * CatchInterrupts installs only sets a shared atomic flag. FdLineSource::ReadLine checks and
 * clears that flag before each blocking read, so an interrupt comes back as its own kind of line
 * rather than ending the process. Read bytes are buffered until a newline, and at end of input a
 * last unterminated line is still returned. TextLineSource splits a string held whole, and Sleep
 * and Now give a millisecond clock whose wait an interrupt cuts short.
 */
#include "ui/console/line_input.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

namespace wux::console {
namespace {

// Set by the signal or console-control handler and read by the input loop on another path of
// execution, hence atomic.
std::atomic<bool> interrupted{false};

#ifdef _WIN32
// Ctrl-C and Ctrl-Break reach a console program on a thread of their own.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

int ReadInput(int fd, char* buffer, unsigned size) { return ::_read(fd, buffer, size); }
#else
extern "C" void OnInterrupt(int) { interrupted = true; }

ssize_t ReadInput(int fd, char* buffer, size_t size) { return ::read(fd, buffer, size); }
#endif

std::string WithoutCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

void CatchInterrupts() {
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a pending read returns with EINTR
  sigaction(SIGINT, &action, nullptr);
#endif
}

bool TakeInterrupt() { return interrupted.exchange(false); }
bool InterruptPending() { return interrupted.load(); }

InputLine TextLineSource::ReadLine() {
  if (next_ >= text_.size()) return {InputLine::Kind::EndOfInput, {}};
  // With no '\n' left, find gives npos and the line runs to the end of the text. next_ then passes
  // text_.size(), so the next call reports end of input: "a\nb" gives "a", then "b", then
  // EndOfInput.
  const size_t end = std::min(text_.find('\n', next_), text_.size());
  std::string line = text_.substr(next_, end - next_);
  next_ = end + 1;
  return {InputLine::Kind::Line, WithoutCr(std::move(line))};
}

InputLine FdLineSource::ReadLine() {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return {InputLine::Kind::Line, WithoutCr(std::move(line))};
    }
    if (ended_) {
      if (pending_.empty()) return {InputLine::Kind::EndOfInput, {}};
      std::string line = std::move(pending_);
      pending_.clear();
      return {InputLine::Kind::Line, WithoutCr(std::move(line))};
    }
    // Checked before each read, so an interrupt that arrived between reads is reported instead of
    // blocking on input.
    if (TakeInterrupt()) return {InputLine::Kind::Interrupt, {}};
    char buffer[512];
    const auto n = ReadInput(fd_, buffer, sizeof buffer);
    // A failed read while an interrupt is pending loops back so the check above reports it. Any
    // other zero or error result ends the input, after which the buffered text is handed out as
    // lines.
    if (n > 0)
      pending_.append(buffer, static_cast<size_t>(n));
    else if (InterruptPending())
      continue;  // a console read that Ctrl-C broke off
    else if (n == 0 || errno != EINTR)
      ended_ = true;
  }
}

void FdLineSource::Sleep(int64_t ms) {
  // Returns at once if an interrupt is already waiting, so a queued Ctrl-C is never delayed by a
  // sleep.
  if (ms <= 0 || InterruptPending()) return;
#ifdef _WIN32
  // Short naps, so that Ctrl-C ends the wait early.
  for (const int64_t end = Now() + ms; !InterruptPending() && Now() < end;)
    ::Sleep(static_cast<DWORD>(std::min<int64_t>(end - Now(), 50)));
#else
  ::poll(nullptr, 0, static_cast<int>(ms));  // a signal ends the wait early
#endif
}

}  // namespace wux::console

namespace wux::console {

int64_t FdLineSource::Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace wux::console
