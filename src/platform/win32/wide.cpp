/*
 * Converts text between UTF-16 and either the ANSI code page or UTF-8, making one call to size the
 * output and a second to fill it. ErrorText turns a Windows error code into its system message in
 * UTF-8.
 */
#include "platform/win32/wide.h"

namespace wux::win32 {
namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // A size of 0 means the text could not be converted, and the result is then empty.
  const int n = ::MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (n > 0) ::MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Characters without a counterpart become '?' (UTF-8 takes no default).
  const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
  const int n = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, fallback, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) ::WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), n, fallback, nullptr);
  return out;
}

}  // namespace

std::optional<std::string> WideToAnsiExact(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const UINT codePage = AnsiCodePage();
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  // WC_NO_BEST_FIT_CHARS keeps a character from turning into a look-alike, and lossy is set when a
  // default character would be used. Any character the code page lacks therefore gives nothing,
  // while an empty text gives an empty string.
  const int n = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring AnsiToWide(std::string_view ansi) { return ToWide(AnsiCodePage(), ansi); }
std::string WideToAnsi(std::wstring_view wide) { return FromWide(AnsiCodePage(), wide); }
std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }
std::string WideToUtf8(std::wstring_view wide) { return FromWide(CP_UTF8, wide); }

std::string ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // buffer, which LocalFree releases. Without a message the text is "error " followed by the
  // number.
  std::wstring text = n && buffer ? std::wstring(buffer, n) : L"error " + std::to_wstring(error);
  if (buffer) ::LocalFree(buffer);
  // Drops a closing ".\r\n" and similar endings, so callers add their own punctuation.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  return WideToUtf8(text);
}

}  // namespace wux::win32
