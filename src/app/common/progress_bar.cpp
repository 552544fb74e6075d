#include "app/common/progress_bar.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/terminal_text.h"
#include "platform/text_output.h"

namespace wux::app {
namespace {

// The last `count` bytes of a UTF-8 text or a few more, so that no character
// is cut.
std::string Tail(const std::string& text, size_t count) {
  size_t from = text.size() - count;
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  return text.substr(from);
}

// The characters of a UTF-8 text: the columns it takes on most terminals.
size_t Columns(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

ProgressBar::ProgressBar(bool wanted) : active_(wanted && IsTerminal(2)) {}

ProgressBar::~ProgressBar() { Clear(); }

// The line is redrawn over itself after a carriage return and padded with
// spaces to cover a longer one before it: no escape sequences, which a
// Windows console would print.
void ProgressBar::Update(double fraction, const std::string& label) {
  if (!active_) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  const auto now = std::chrono::steady_clock::now();
  if (drawnWidth_ > 0 && fraction < 1.0 && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(fraction * kWidth);
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kWidth - filled), '-') + "] ";
  const std::string percent = std::to_string(static_cast<int>(fraction * 100)) + "%";
  line += std::string(4 - std::min<size_t>(4, percent.size()), ' ') + percent + "  ";
  // Long labels keep their end, which names the file.
  line += TerminalText(label.size() > 40 ? "..." + Tail(label, 37) : label);
  const size_t width = Columns(line);
  if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
  StandardError() << '\r' << line << kFlush;
  drawnWidth_ = std::max(width, drawnWidth_);
}

void ProgressBar::Clear() {
  if (drawnWidth_ == 0) return;
  StandardError() << '\r' << std::string(drawnWidth_, ' ') << '\r' << kFlush;
  drawnWidth_ = 0;
}

}  // namespace wux::app
