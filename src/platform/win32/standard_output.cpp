#include <cstdio>
#include <optional>

#include "platform/text_output.h"
#include "platform/win32/console_text.h"

namespace wux {
namespace {

// A standard stream: shown on the console it leads to, else written as
// bytes through the C library's stream (which std::cout and std::cerr
// share). The console is looked up at each write, as install.exe connects
// its streams to a console only once it knows it needs one.
class StandardStream final : public TextOutput {
public:
  StandardStream(int fd, std::FILE* file) : fd_(fd), file_(file) {}

  void Write(std::string_view text) override {
    if (HANDLE console = win32::ConsoleOf(fd_)) {
      if (!console_ || console_->Console() != console) {
        std::fflush(file_);
        console_.emplace(console);
      }
      console_->Write(text);
    } else {
      std::fwrite(text.data(), 1, text.size(), file_);
    }
  }
  void Flush() override { std::fflush(file_); }

private:
  int fd_;
  std::FILE* file_;
  std::optional<win32::ConsoleText> console_;
};

}  // namespace

TextOutput& StandardOutput() {
  static StandardStream out(1, stdout);
  return out;
}

TextOutput& StandardError() {
  static StandardStream err(2, stderr);
  return err;
}

}  // namespace wux
