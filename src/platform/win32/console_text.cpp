#include "platform/win32/console_text.h"

#include <io.h>

#include <algorithm>

namespace wux::win32 {
namespace {

// The length of the longest prefix of text that ends on a whole UTF-8
// sequence; the rest is the start of a character still being written.
size_t WholeUtf8Prefix(std::string_view text) {
  const size_t size = text.size();
  // A sequence is at most 4 bytes: its lead byte is at most 3 back.
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;  // whole, or bytes that are no UTF-8 at all
}

}  // namespace

HANDLE ConsoleOf(int fd) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) ? h : nullptr;
}

bool ConsoleText::Write(std::string_view utf8) {
  pending_ += utf8;
  const size_t whole = WholeUtf8Prefix(pending_);
  const std::wstring text = Utf8ToWide(std::string_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  const wchar_t* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(left, 8192));
    if (!::WriteConsoleW(console_, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

}  // namespace wux::win32
