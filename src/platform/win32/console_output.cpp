// UTF-8 text of std::cout and std::cerr written to a Windows console as
// UTF-16, which shows every character whatever the console's code page.

#include <io.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <streambuf>

#include "platform/console.h"
#include "platform/win32/wide.h"

namespace wux {
namespace {

// The length of the longest prefix of text that ends on a whole UTF-8
// sequence; the rest is the start of a character still being written.
size_t WholeUtf8Prefix(const char* text, size_t size) {
  // A sequence is at most 4 bytes: its lead byte is at most 3 back.
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;  // whole, or bytes that are no UTF-8 at all
}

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
    if (pptr() == epptr()) return traits_type::eof();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Flush() ? 0 : -1; }

private:
  // Writes the whole characters held; a character cut by the end of the
  // buffer waits for its other bytes.
  bool Flush() {
    const auto held = static_cast<size_t>(pptr() - pbase());
    const size_t whole = WholeUtf8Prefix(pbase(), held);
    bool ok = true;
    if (whole > 0) {
      const std::wstring text = win32::Utf8ToWide(std::string_view(pbase(), whole));
      const wchar_t* p = text.data();
      size_t left = text.size();
      while (left > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<size_t>(left, 8192));
        if (!::WriteConsoleW(console_, p, chunk, &written, nullptr) || written == 0) {
          ok = false;
          break;
        }
        p += written;
        left -= written;
      }
    }
    std::copy(pbase() + whole, pptr(), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(held - whole));
    return ok;
  }

  HANDLE console_;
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

HANDLE ConsoleOf(int fd) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) ? h : nullptr;
}

}  // namespace

void UseUnicodeConsoleOutput() {
  static std::optional<ConsoleRoute> out, err;
  if (HANDLE console = ConsoleOf(1); console && !out) {
    std::cout.flush();
    out.emplace(std::cout, console);
  }
  if (HANDLE console = ConsoleOf(2); console && !err) {
    std::cerr.flush();
    err.emplace(std::cerr, console);
  }
}

}  // namespace wux
