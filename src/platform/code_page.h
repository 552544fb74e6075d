#pragma once
// The system's strings are 8-bit ANSI text in one code page (Windows-1252 by
// default). File names cross into the host as UTF-8; these routines convert
// at that boundary and give the letter-case rules the setup program uses.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exceptions.h"

namespace wux {

// Text that cannot become one of the system's 8-bit strings: a character the
// code page has no place for, or bytes that are not UTF-8. The message is
// UTF-8 and shows the character; AnsiReason says the same for the system's
// own boxes, the character by its number only.
class ECodePageText : public Exception {
public:
  ECodePageText(const std::string& utf8Message, std::string ansiReason)
      : Exception(utf8Message), ansiReason_(std::move(ansiReason)) {
    MarkUtf8();
  }
  const std::string& AnsiReason() const { return ansiReason_; }

private:
  std::string ansiReason_;
};

// Selects the ANSI code page by number or iconv name ("1252", "437", "932",
// "CP850"). Raises Exception when iconv does not know it.
void SetCodePage(const std::string& name);
// Selects the code page a program was given: the option when it is set,
// else $WUX_CODEPAGE, else 1252.
void SetCodePageFromOption(const std::string& option);
const std::string& CodePageName();  // iconv name, e.g. "CP1252"

// ANSI <-> UTF-8. Characters that have no counterpart become '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// Utf8ToAnsi of a text the code page holds whole; nothing when a character
// has no counterpart (a host file name that would read as "?" there).
std::optional<std::string> Utf8ToAnsiExact(std::string_view utf8);
// UTF-8 -> ANSI for text a person typed or gave (options, answers files,
// edit fields): character for character, or ECodePageText naming the first
// character the code page lacks ("the character 'Ж' (U+0416) is not in
// code page CP1252"; for the boxes "the character U+0416 ...") or the
// first byte that is not UTF-8.
std::string Utf8ToAnsiChecked(std::string_view utf8);

// The message of an exception as UTF-8 (for standard error and log files)
// or as the system's 8-bit text (for its message boxes), whichever form it
// was raised in (exceptions.h).
std::string Utf8Message(const std::exception& error);
std::string AnsiMessage(const std::exception& error);

// Whether `byte` is the first of a character of two bytes (in double-byte
// code pages such as 932; never in single-byte ones).
bool IsLeadByte(char byte);

// Upper-casing of the whole code page (accented letters included). Both
// upper-casings work on characters: the second byte of a two-byte character
// is never changed on its own.
std::string AnsiUpperCase(std::string_view s);
// Upper-casing of the ASCII letters only.
std::string UpperCase(std::string_view s);
bool AnsiSameText(std::string_view a, std::string_view b);
// ASCII-only case-insensitive equality.
bool SameText(std::string_view a, std::string_view b);
// Case-sensitive substring test, the form most of the system's tests take
// after upper-casing both sides.
inline bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

namespace detail {

// The letter-case rules of one code page, made once when it is selected.
struct CaseTables {
  bool singleByte = true;
  std::array<unsigned char, 256> upper{};  // the upper-case form of each single-byte character
  std::array<bool, 256> lead{};            // the lead bytes of two-byte characters
  // The upper-case form of each two-byte character (lead << 8 | trail), 0
  // where it has none; empty in a single-byte code page.
  std::vector<uint16_t> pairUpper;
};

// Builds the tables from the host's view of the code page: isLead(byte), and
// upperOf(bytes of one character), which gives the bytes of its upper-case
// form, or nothing when it has none or the code page cannot hold it.
CaseTables MakeCaseTables(const std::function<bool(unsigned char byte)>& isLead,
                          const std::function<std::optional<std::string>(std::string_view character)>& upperOf);
// The tables of the code page in use (code_page.cpp of each host).
const CaseTables& CurrentCaseTables();

}  // namespace detail
}  // namespace wux
