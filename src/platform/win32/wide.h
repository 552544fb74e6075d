#pragma once
// Text conversions at the Windows API boundary. The system's own strings are
// 8-bit text in the set's code page; host paths (command-line arguments,
// files of the build machine) are UTF-8; the API takes UTF-16.

#include <windows.h>
// fs::DeleteFile is ours; the calls below name the wide functions.
#undef DeleteFile

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wux::win32 {

// The code page of the 8-bit names and texts (code_page.cpp).
UINT AnsiCodePage();

std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);
// WideToAnsi of a text the code page holds whole (no best-fit letters);
// nothing when a character has no counterpart.
std::optional<std::string> WideToAnsiExact(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// One command-line argument quoted the way the C runtime's parser splits
// the line again (process.cpp).
std::wstring QuoteArgument(std::wstring_view arg);

// The message of a Windows error code, without the line end.
std::string ErrorText(DWORD error);

// Closes a handle when it goes away.
class Handle {
public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : h_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = other.Release();
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return h_; }
  bool Valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void Reset() {
    if (Valid()) ::CloseHandle(h_);
    h_ = nullptr;
  }

private:
  HANDLE h_ = nullptr;
};

}  // namespace wux::win32

namespace wux::win32 {

// The UTF-16 path a Windows path stands for: the path itself on the real
// drives, or the folder of its drive in a host with mapped drives (tests).
// Nothing when its drive is not mapped there.
std::optional<std::wstring> WidePath(const std::string& windowsPath);
// A full, normalised path in the "\\?\" form when it is too long for the
// classic calls; shorter paths and those in that form already stay as
// they are.
std::wstring LongPathForm(std::wstring path);

// FILETIME <-> local DOS date (high word) and time (low word).
int32_t DosDateTimeFromFileTime(const FILETIME& time);
bool FileTimeFromDosDateTime(int32_t dosDateTime, FILETIME& time);

}  // namespace wux::win32
