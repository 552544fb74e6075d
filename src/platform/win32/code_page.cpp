#include "platform/code_page.h"

#include <array>
#include <cctype>
#include <memory>

#include "platform/exceptions.h"
#include "platform/win32/wide.h"

namespace wux {
namespace {

struct CodePage {
  std::string name;  // "CP1252", as on Linux
  UINT number = 1252;
  bool singleByte = true;
  std::array<unsigned char, 256> upper{};
};

// "1252", "cp1252" and "CP1252" name the same page; Windows knows pages by
// number only.
UINT CodePageNumber(const std::string& requested) {
  std::string digits = UpperCase(requested);
  if (digits.rfind("CP", 0) == 0) digits = digits.substr(2);
  if (digits.empty() || digits.size() > 5) return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return static_cast<UINT>(std::stoul(digits));
}

std::unique_ptr<CodePage> MakeCodePage(const std::string& requested) {
  const UINT number = CodePageNumber(requested);
  CPINFO info{};
  if (number == 0 || number == CP_UTF8 || !::IsValidCodePage(number) || !::GetCPInfo(number, &info))
    throw Exception("Unknown code page: " + requested);
  auto page = std::make_unique<CodePage>();
  page->number = number;
  page->name = "CP" + std::to_string(number);
  page->singleByte = info.MaxCharSize == 1;
  for (int b = 0; b < 256; ++b) {
    page->upper[b] = static_cast<unsigned char>(b < 128 ? std::toupper(b) : b);
    if (b < 128 || !page->singleByte) continue;
    const char in = static_cast<char>(b);
    wchar_t wide = 0;
    if (::MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) != 1) continue;
    ::CharUpperBuffW(&wide, 1);
    char back = 0;
    BOOL lossy = FALSE;
    if (::WideCharToMultiByte(number, 0, &wide, 1, &back, 1, nullptr, &lossy) == 1 && !lossy)
      page->upper[b] = static_cast<unsigned char>(back);
  }
  return page;
}

std::unique_ptr<CodePage>& Current() {
  static std::unique_ptr<CodePage> page = MakeCodePage("1252");
  return page;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

namespace win32 {
UINT AnsiCodePage() { return Current()->number; }
}  // namespace win32

void SetCodePage(const std::string& name) { Current() = MakeCodePage(name); }

const std::string& CodePageName() { return Current()->name; }

std::string AnsiToUtf8(std::string_view ansi) {
  if (IsAscii(ansi)) return std::string(ansi);
  return win32::WideToUtf8(win32::AnsiToWide(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return win32::WideToAnsi(win32::Utf8ToWide(utf8));
}

bool IsLeadByte(char byte) {
  const CodePage& page = *Current();
  return !page.singleByte && ::IsDBCSLeadByteEx(page.number, static_cast<BYTE>(byte));
}

std::string AnsiUpperCase(std::string_view s) {
  const CodePage& page = *Current();
  if (!page.singleByte) return UpperCase(s);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(page.upper[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace wux
