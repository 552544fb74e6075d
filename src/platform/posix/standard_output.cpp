#include <cstdio>

#include "platform/text_output.h"

namespace wux {
namespace {

// Through the C library's streams, which std::cout and std::cerr share, so
// that text written both ways keeps its order.
class StdioOutput final : public TextOutput {
public:
  explicit StdioOutput(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), file_); }
  void Flush() override { std::fflush(file_); }

private:
  std::FILE* file_;
};

}  // namespace

TextOutput& StandardOutput() {
  static StdioOutput out(stdout);
  return out;
}

TextOutput& StandardError() {
  static StdioOutput err(stderr);
  return err;
}

}  // namespace wux
