#pragma once
// A one-line progress bar on standard error, drawn only when standard error
// is a terminal and the user did not ask for quiet output.

#include <chrono>
#include <string>

namespace wux::app {

class ProgressBar {
public:
  // Draws only when `wanted` and standard error is a terminal.
  explicit ProgressBar(bool wanted);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // fraction 0..1; redrawn at most ten times a second (and at 100 %).
  void Update(double fraction, const std::string& label);
  // Clears the line so that the next output starts at its beginning.
  void Clear();
  bool Active() const { return active_; }

private:
  bool active_;
  size_t drawnWidth_ = 0;  // columns of the widest line drawn since the last Clear; 0: none
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace wux::app
