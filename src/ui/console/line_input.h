#pragma once
// Lines typed on the console or piped into it, and the interrupt key
// (Ctrl-C), which the console front end turns into a click or a close
// request instead of ending the process.

#include <istream>
#include <string>

namespace wux::console {

struct InputLine {
  enum class Kind { Line, EndOfInput, Interrupt };
  Kind kind = Kind::Line;
  std::string text;  // without the line end (a CR before LF is dropped too)
};

class LineSource {
public:
  virtual ~LineSource() = default;
  virtual InputLine ReadLine() = 0;
  // Waits up to `ms` milliseconds; returns early on an interrupt.
  virtual void Sleep(int64_t ms) = 0;
};

// Lines from a stream; no interrupts. Sleeping takes no time (tests).
class StreamLineSource : public LineSource {
public:
  explicit StreamLineSource(std::istream& in) : in_(in) {}
  InputLine ReadLine() override;
  void Sleep(int64_t) override {}

private:
  std::istream& in_;
};

// Lines from a file descriptor (standard input), read with read(2) so that
// an interrupt is seen while a line is awaited.
class FdLineSource : public LineSource {
public:
  explicit FdLineSource(int fd) : fd_(fd) {}
  InputLine ReadLine() override;
  void Sleep(int64_t ms) override;

private:
  int fd_;
  std::string pending_;
  bool ended_ = false;
};

// Catches SIGINT for the rest of the process; TakeInterrupt() tells once
// per key press whether one came.
void CatchInterrupts();
bool TakeInterrupt();
bool InterruptPending();

}  // namespace wux::console
