/*
 * Reads the string values of one key out of the text of a Wine registry file. ReadWineRegistryKey
 * walks the text line by line and uses KeyOfLine to recognise key lines. UnescapeRegistryString
 * decodes both the quoted value name and its quoted data. Its \x escapes pass through a
 * Utf16Joiner, which pairs surrogates before AppendUtf8 writes UTF-8.
 */
#include "platform/wine/wine_registry.h"

#include <strings.h>

#include <cstdint>

namespace wux {
namespace {

// Picks one to four bytes by the code point's range; for example U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wine writes characters outside ASCII as UTF-16 code units; a surrogate
// pair becomes one character.
class Utf16Joiner {
public:
  // A high surrogate is held until the next unit, and a low one right after it makes one
  // character: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
  void Add(std::string& out, uint32_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
      Flush(out);
      high_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit < 0xE000 && high_) {
      AppendUtf8(out, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    Flush(out);
    AppendUtf8(out, unit);
  }
  // A high surrogate left without its low half becomes U+FFFD. A high_ of zero means none is held,
  // since no high surrogate is zero.
  void Flush(std::string& out) {
    if (high_) AppendUtf8(out, 0xFFFD);
    high_ = 0;
  }

private:
  uint32_t high_ = 0;
};

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The key path of a "[...]" line with its doubled backslashes undone.
std::optional<std::string> KeyOfLine(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  std::string key;
  for (size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ']') return key;
    // A backslash takes the character after it, so a doubled backslash gives one. Anything after
    // the ']', such as the stamp, is not read.
    if (c == '\\' && i + 1 < line.size()) ++i;
    key += line[i];
  }
  return std::nullopt;
}

}  // namespace

bool RegistryNameLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::optional<std::string> UnescapeRegistryString(std::string_view quoted, size_t* consumed) {
  std::string out;
  Utf16Joiner joiner;
  for (size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '"') {
      joiner.Flush(out);
      // The count includes the closing quote, so the caller can find the text that follows the
      // name.
      if (consumed) *consumed = i + 1;
      return out;
    }
    // A backslash as the very last byte is kept as it is. Any plain byte first ends a pending high
    // surrogate.
    if (c != '\\' || i + 1 == quoted.size()) {
      joiner.Flush(out);
      out += c;
      continue;
    }
    c = quoted[++i];
    if (c == 'x') {
      uint32_t unit = 0;
      int digits = 0;
      // Reads up to four hex digits; a "\x" with none after it adds nothing.
      while (digits < 4 && i + 1 < quoted.size() && HexDigit(quoted[i + 1]) >= 0) {
        unit = unit << 4 | static_cast<uint32_t>(HexDigit(quoted[++i]));
        ++digits;
      }
      if (digits) joiner.Add(out, unit);
      continue;
    }
    joiner.Flush(out);
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      default: out += c; break;  // \\ and \" and anything else stand for themselves
    }
  }
  return std::nullopt;
}

std::optional<RegistryValues> ReadWineRegistryKey(std::string_view regText, std::string_view keyPath) {
  std::optional<RegistryValues> values;
  bool inKey = false;
  size_t start = 0;
  while (start < regText.size()) {
    size_t end = regText.find('\n', start);
    if (end == std::string_view::npos) end = regText.size();
    std::string_view line = regText.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const auto key = KeyOfLine(line)) {
      // Values end at the next key line after the wanted one, so only the first section with that
      // path is read.
      if (inKey) break;
      inKey = key->size() == keyPath.size() && strncasecmp(key->c_str(), keyPath.data(), keyPath.size()) == 0;
      // The map is made as soon as the key is found, so a key without values gives an empty map,
      // not nothing.
      if (inKey) values.emplace();
      continue;
    }
    if (!inKey || line.empty() || line.front() != '"') continue;
    size_t used = 0;
    const auto name = UnescapeRegistryString(line.substr(1), &used);
    if (!name) continue;
    std::string_view data = TrimLeft(line.substr(1 + used));
    if (data.empty() || data.front() != '=') continue;
    data = TrimLeft(data.substr(1));
    // Both a plain "..." and str(2):"..." are strings. Data such as dword: or hex: fails the quote
    // test below and is skipped. A later value with the same name overwrites the earlier one.
    if (data.substr(0, 7) == "str(2):") data.remove_prefix(7);
    if (data.empty() || data.front() != '"') continue;
    if (const auto text = UnescapeRegistryString(data.substr(1))) (*values)[*name] = *text;
  }
  return values;
}

}  // namespace wux
