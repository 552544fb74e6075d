// UTF-8 text of std::cout and std::cerr written to a Windows console as
// UTF-16 (the tool wux prints through the C++ streams).

#include <array>
#include <iostream>
#include <optional>
#include <streambuf>

#include "platform/console.h"
#include "platform/win32/console_text.h"

namespace wux {
namespace {

class ConsoleTextBuffer final : public std::streambuf {
public:
  explicit ConsoleTextBuffer(HANDLE console) : console_(console) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  ~ConsoleTextBuffer() override { Flush(); }
  ConsoleTextBuffer(const ConsoleTextBuffer&) = delete;
  ConsoleTextBuffer& operator=(const ConsoleTextBuffer&) = delete;

protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Flush() ? 0 : -1; }

private:
  bool Flush() {
    const bool ok = console_.Write(std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
  }

  win32::ConsoleText console_;
  std::array<char, 4096> buffer_{};
};

// One standard stream's text going to the console. The stream gets its own
// buffer back before this goes away, so that the runtime's final flush at
// exit finds a living one.
class ConsoleRoute {
public:
  ConsoleRoute(std::ostream& stream, HANDLE console)
      : stream_(stream), buffer_(console), original_(stream.rdbuf(&buffer_)) {}
  ~ConsoleRoute() {
    stream_.flush();
    stream_.rdbuf(original_);
  }
  ConsoleRoute(const ConsoleRoute&) = delete;
  ConsoleRoute& operator=(const ConsoleRoute&) = delete;

private:
  std::ostream& stream_;
  ConsoleTextBuffer buffer_;
  std::streambuf* original_;
};

}  // namespace

void UseUnicodeConsoleOutput() {
  static std::optional<ConsoleRoute> out, err;
  if (HANDLE console = win32::ConsoleOf(1); console && !out) {
    std::cout.flush();
    out.emplace(std::cout, console);
  }
  if (HANDLE console = win32::ConsoleOf(2); console && !err) {
    std::cerr.flush();
    err.emplace(std::cerr, console);
  }
}

}  // namespace wux
