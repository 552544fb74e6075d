#pragma once
// Lines typed on the console or piped into it, and the interrupt key
// (Ctrl-C), which the console front end turns into a click or a close
// request instead of ending the process.

#include <cstdint>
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
  // The clock Sleep runs on, in milliseconds.
  virtual int64_t Now() = 0;
};

// Lines of a text given whole; no interrupts. Its clock is virtual:
// sleeping takes no time (tests).
class TextLineSource : public LineSource {
public:
  explicit TextLineSource(std::string text) : text_(std::move(text)) {}
  InputLine ReadLine() override;
  void Sleep(int64_t ms) override { now_ += ms > 0 ? ms : 0; }
  int64_t Now() override { return now_; }

private:
  std::string text_;
  size_t next_ = 0;  // where the next line starts
  int64_t now_ = 0;
};

// Lines from a file descriptor (standard input), read with read(2) so that
// an interrupt is seen while a line is awaited.
class FdLineSource : public LineSource {
public:
  explicit FdLineSource(int fd) : fd_(fd) {}
  InputLine ReadLine() override;
  void Sleep(int64_t ms) override;
  int64_t Now() override;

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
