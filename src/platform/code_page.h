#pragma once
// The system's strings are 8-bit ANSI text in one code page (Windows-1252 by
// default). File names cross into the host as UTF-8; these routines convert
// at that boundary and give the letter-case rules the setup program uses.

#include <string>
#include <string_view>

namespace wux {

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

// Whether `byte` is the first of a character of two bytes (in double-byte
// code pages such as 932; never in single-byte ones).
bool IsLeadByte(char byte);

// Upper-casing of the whole code page (accented letters included).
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

}  // namespace wux
