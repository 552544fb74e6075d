#include "platform/code_page.h"

#include <cstdio>
#include <cstdlib>

// The letter-case rules that do not depend on how the host converts text,
// and the choice of the code page.

namespace wux {
namespace {

// The length of the UTF-8 character at `pos` and its code point; 0 for a
// byte that starts no valid character (overlong forms and surrogates
// included).
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& code) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // The lead byte gives the length, the bits it carries and the smallest
  // code point that needs that length.
  struct Form {
    unsigned char first, last, bits;
    size_t length;
    char32_t minimum;
  };
  static constexpr Form kForms[] = {
      {0xC2, 0xDF, 0x1F, 2, 0x80}, {0xE0, 0xEF, 0x0F, 3, 0x800}, {0xF0, 0xF4, 0x07, 4, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (lead >= f.first && lead <= f.last) form = &f;
  if (!form) return 0;
  const size_t length = form->length;
  const char32_t minimum = form->minimum;
  code = lead & form->bits;
  if (pos + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// "the character 'Ж' (U+0416)"; characters that do not print (controls,
// marks that change the direction or spacing of text) by their number only,
// and so every character when `glyph` is false.
std::string DescribeCharacter(std::string_view utf8, char32_t code, bool glyph) {
  const bool printable = glyph && code >= 0xA0 && !(code >= 0x2000 && code <= 0x206F) && code != 0xFEFF;
  const std::string number = "U+" + Hex(code, 4);
  return printable ? "the character '" + std::string(utf8) + "' (" + number + ")" : "the character " + number;
}

}  // namespace

std::string Utf8ToAnsiChecked(std::string_view utf8) {
  for (size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
    char32_t code = 0;
    length = DecodeUtf8(utf8, pos, code);
    if (length == 0) {
      const std::string reason = "the text is not UTF-8 (byte 0x" + Hex(static_cast<unsigned char>(utf8[pos]), 2) +
                                 " at position " + std::to_string(pos + 1) + ")";
      throw ECodePageText(reason, reason);
    }
  }
  std::string ansi = Utf8ToAnsi(utf8);
  if (AnsiToUtf8(ansi) == utf8) return ansi;
  // Something did not survive the way there and back: name the first
  // character that does not.
  for (size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
    char32_t code = 0;
    length = DecodeUtf8(utf8, pos, code);
    const std::string_view character = utf8.substr(pos, length);
    if (AnsiToUtf8(Utf8ToAnsi(character)) != character) {
      const std::string missing = " is not in code page " + CodePageName();
      throw ECodePageText(DescribeCharacter(character, code, true) + missing,
                          DescribeCharacter(character, code, false) + missing);
    }
  }
  const std::string reason = "the text cannot be written in code page " + CodePageName();
  throw ECodePageText(reason, reason);
}

// Exceptions of other kinds (the standard library's, the command-line
// parser's) speak in the program's own words and what was given: UTF-8.
std::string Utf8Message(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  return own && !own->Utf8() ? AnsiToUtf8(error.what()) : std::string(error.what());
}

std::string AnsiMessage(const std::exception& error) {
  if (const auto* text = dynamic_cast<const ECodePageText*>(&error)) return text->AnsiReason();
  const auto* own = dynamic_cast<const Exception*>(&error);
  return own && !own->Utf8() ? std::string(error.what()) : Utf8ToAnsi(error.what());
}

void SetCodePageFromOption(const std::string& option) {
  std::string name = option;
  if (name.empty())
    if (const char* fromEnvironment = std::getenv("WUX_CODEPAGE"); fromEnvironment && *fromEnvironment)
      name = fromEnvironment;
  SetCodePage(name.empty() ? "1252" : name);
}

namespace detail {

CaseTables MakeCaseTables(const std::function<bool(unsigned char byte)>& isLead,
                          const std::function<std::optional<std::string>(std::string_view character)>& upperOf) {
  CaseTables tables;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    tables.upper[byte] = byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    if (byte < 0x80) continue;
    tables.lead[byte] = isLead(byte);
    if (tables.lead[byte]) {
      tables.singleByte = false;
      continue;
    }
    const char single = static_cast<char>(byte);
    if (const auto upper = upperOf(std::string_view(&single, 1)); upper && upper->size() == 1)
      tables.upper[byte] = static_cast<unsigned char>((*upper)[0]);
  }
  if (tables.singleByte) return tables;
  // Letters of two bytes (full-width Latin, Greek, Cyrillic) change case as
  // whole characters; one whose upper-case form is not two bytes stays.
  tables.pairUpper.assign(0x10000, 0);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    if (!tables.lead[static_cast<size_t>(lead)]) continue;
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const auto upper = upperOf(std::string_view(pair, 2));
      if (!upper || upper->size() != 2 || *upper == std::string_view(pair, 2)) continue;
      tables.pairUpper[static_cast<size_t>(lead << 8 | trail)] =
          static_cast<uint16_t>(static_cast<unsigned char>((*upper)[0]) << 8 | static_cast<unsigned char>((*upper)[1]));
    }
  }
  return tables;
}

}  // namespace detail

bool IsLeadByte(char byte) { return detail::CurrentCaseTables().lead[static_cast<unsigned char>(byte)]; }

namespace {

// Upper-cases s character by character: single bytes through `upper`, the
// two-byte characters of a double-byte code page through pairUpper (or not
// at all when it is empty).
std::string UpperCaseWith(std::string_view s, const std::array<unsigned char, 256>& upper,
                          const detail::CaseTables& tables, bool pairs) {
  std::string out(s);
  if (tables.singleByte) {
    for (char& c : out) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    return out;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (!tables.lead[byte]) {
      out[i] = static_cast<char>(upper[byte]);
      continue;
    }
    if (i + 1 == out.size()) break;  // a lead byte without its trail byte stays
    const auto trail = static_cast<unsigned char>(out[i + 1]);
    if (pairs) {
      if (const uint16_t u = tables.pairUpper[static_cast<size_t>(byte << 8 | trail)]) {
        out[i] = static_cast<char>(u >> 8);
        out[i + 1] = static_cast<char>(u & 0xFF);
      }
    }
    ++i;
  }
  return out;
}

std::array<unsigned char, 256> AsciiUpper() {
  std::array<unsigned char, 256> upper{};
  for (int b = 0; b < 256; ++b)
    upper[static_cast<size_t>(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  return upper;
}

}  // namespace

std::string AnsiUpperCase(std::string_view s) {
  const detail::CaseTables& tables = detail::CurrentCaseTables();
  return UpperCaseWith(s, tables.upper, tables, true);
}

std::string UpperCase(std::string_view s) {
  static const std::array<unsigned char, 256> ascii = AsciiUpper();
  return UpperCaseWith(s, ascii, detail::CurrentCaseTables(), false);
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiUpperCase(a) == AnsiUpperCase(b);
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

}  // namespace wux
