/*
 * Keeps the process's ANSI code page, which conversions and case tables rely on. A requested name
 * is turned into a page number, and each valid page is built once into a per-process map under a
 * mutex, with case tables derived from Windows' own conversions. The current page is 1252 until
 * SetCodePage picks another. Text that is all ASCII is copied as is; other text is converted
 * through UTF-16.
 */
#include "platform/code_page.h"

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/exceptions.h"
#include "platform/win32/wide.h"

namespace wux {
namespace {

struct CodePage {
  std::string name;  // "CP1252", as on Linux
  UINT number = 1252;
  detail::CaseTables cases;
};

// "1252", "cp1252" and "CP1252" name the same page; Windows knows pages by
// number only. (Not through UpperCase: that needs the current page, which
// may be the one being looked up here.)
UINT CodePageNumber(const std::string& requested) {
  std::string digits = requested;
  if (digits.size() >= 2 && (digits[0] == 'C' || digits[0] == 'c') && (digits[1] == 'P' || digits[1] == 'p'))
    digits = digits.substr(2);
  if (digits.empty() || digits.size() > 5) return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  // At most five digits, so stoul cannot overflow: "cp850" gives 850, while "CP" and "x850" give
  // 0, which Get refuses.
  return static_cast<UINT>(std::stoul(digits));
}

std::unique_ptr<CodePage> MakeCodePage(UINT number) {
  auto page = std::make_unique<CodePage>();
  page->number = number;
  page->name = "CP" + std::to_string(number);
  // The case tables are built from these two answers: whether a byte starts a two-byte character
  // in this page, and the upper case of one character.
  const auto isLead = [number](unsigned char byte) { return ::IsDBCSLeadByteEx(number, byte) != 0; };
  const auto upperOf = [number](std::string_view character) -> std::optional<std::string> {
    wchar_t wide[2] = {};
    const int n = ::MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, character.data(),
                                        static_cast<int>(character.size()), wide, 2);
    // Only a character that is valid in the page and is one UTF-16 unit gets an upper case;
    // invalid bytes or a surrogate pair give none.
    if (n != 1) return std::nullopt;
    ::CharUpperBuffW(wide, 1);
    char back[4] = {};
    BOOL lossy = FALSE;
    const int m = ::WideCharToMultiByte(number, WC_NO_BEST_FIT_CHARS, wide, 1, back, sizeof back, nullptr, &lossy);
    // An upper case that has no exact form in this page gives none rather than a best-fit
    // look-alike.
    if (m <= 0 || lossy) return std::nullopt;
    return std::string(back, static_cast<size_t>(m));
  };
  page->cases = detail::MakeCaseTables(isLead, upperOf);
  return page;
}

// The code pages made so far, by number: each is made once per process.
struct CodePages {
  std::mutex mutex;
  std::map<UINT, std::unique_ptr<CodePage>> made;
  const CodePage* current = nullptr;

  const CodePage& Get(const std::string& requested) {
    const UINT number = CodePageNumber(requested);
    CPINFO info{};
    // A name that is not a number, UTF-8, or a page Windows lacks is refused, and the message
    // carries the name as given.
    if (number == 0 || number == CP_UTF8 || !::IsValidCodePage(number) || !::GetCPInfo(number, &info))
      throw Exception("Unknown code page: " + requested);
    std::lock_guard lock(mutex);
    // operator[] adds an empty slot the first time a number is seen, and the page is built under
    // the lock. Map nodes do not move, so references handed out earlier stay valid.
    auto& page = made[number];
    if (!page) page = MakeCodePage(number);
    return *page;
  }
};

CodePages& Pages() {
  static CodePages pages;
  return pages;
}

const CodePage& Current() {
  CodePages& pages = Pages();
  if (!pages.current) pages.current = &pages.Get("1252");
  return *pages.current;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

namespace win32 {
UINT AnsiCodePage() { return Current().number; }
}  // namespace win32

// Get throws before the assignment, so an unknown name leaves the current page unchanged.
void SetCodePage(const std::string& name) { Pages().current = &Pages().Get(name); }

const std::string& CodePageName() { return Current().name; }

std::string AnsiToUtf8(std::string_view ansi) {
  if (IsAscii(ansi)) return std::string(ansi);
  return win32::WideToUtf8(win32::AnsiToWide(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return win32::WideToAnsi(win32::Utf8ToWide(utf8));
}

std::optional<std::string> Utf8ToAnsiExact(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return win32::WideToAnsiExact(win32::Utf8ToWide(utf8));
}

namespace detail {
const CaseTables& CurrentCaseTables() { return Current().cases; }
}  // namespace detail

}  // namespace wux
