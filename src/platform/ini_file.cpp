#include "platform/ini_file.h"

#include <algorithm>
#include <limits>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace wux {

std::optional<int32_t> StrToInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  if (text[i] == '$') {
    if (++i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    uint32_t bits = static_cast<uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 0x80000000ull) return std::nullopt;
  }
  if (!negative && value > 0x7FFFFFFFull) return std::nullopt;
  return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : static_cast<int32_t>(value);
}

int32_t StrToIntDef(std::string_view text, int32_t def) { return StrToInt(text).value_or(def); }

namespace profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the file: its text without the line end, where it starts, and
// where the next line starts.
struct Line {
  std::string_view text;
  size_t begin;
  size_t next;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n' && (next == end || text[next - 1] == '\r')) ++next;
    if (next == end) next = end;  // last line without a line end
    lines.push_back({text.substr(pos, end - pos), pos, next});
    pos = next;
  }
  return lines;
}

// The section name of a header line, if it is one.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

struct Entry {
  std::string_view name;
  std::optional<std::string_view> value;
};

Entry ParseEntry(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {Trim(line), std::nullopt};
  return {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

bool SameName(std::string_view a, std::string_view b) { return AnsiSameText(a, b); }

// Index range [first, last) of the lines inside the first section of that name.
struct SectionRange {
  size_t header;
  size_t first;
  size_t last;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (!name || !SameName(*name, Trim(section))) continue;
    size_t j = i + 1;
    while (j < lines.size() && !SectionName(lines[j].text)) ++j;
    return SectionRange{i, i + 1, j};
  }
  return std::nullopt;
}

std::string StripQuotes(std::string_view value, size_t bufferSize) {
  const size_t keep = bufferSize - 1;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    if (value.size() <= keep) return std::string(value.substr(0, value.size() - 1));
  }
  return std::string(value.substr(0, keep));
}

}  // namespace

std::optional<std::string> GetValue(std::string_view text, std::string_view section, std::string_view key) {
  const auto lines = SplitLines(text);
  const auto range = FindSection(lines, section);
  if (!range) return std::nullopt;
  for (size_t i = range->first; i < range->last; ++i) {
    const Entry e = ParseEntry(lines[i].text);
    if (e.name.empty() || !SameName(e.name, Trim(key))) continue;
    if (!e.value) return std::nullopt;
    return StripQuotes(*e.value, IniFile::kValueBuffer);
  }
  return std::nullopt;
}

std::vector<std::string> GetKeys(std::string_view text, std::string_view section, size_t bufferSize) {
  std::vector<std::string> keys;
  const auto lines = SplitLines(text);
  const auto range = FindSection(lines, section);
  if (!range) return keys;
  // Each name is followed by a zero byte and the list by a second one; a
  // name that does not fit is cut so that both zero bytes still fit.
  size_t left = bufferSize;
  for (size_t i = range->first; i < range->last && left > 2; ++i) {
    const Entry e = ParseEntry(lines[i].text);
    if (e.name.empty() || e.name.front() == ';') continue;
    if (e.name.size() + 1 <= left - 1) {
      keys.emplace_back(e.name);
      left -= e.name.size() + 1;
    } else {
      const size_t room = left - 2;
      if (room > 0) keys.emplace_back(e.name.substr(0, room));
      left = 0;
    }
  }
  return keys;
}

bool HasSection(std::string_view text, std::string_view section) {
  return FindSection(SplitLines(text), section).has_value();
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  const auto lines = SplitLines(text);
  const std::string newLine = std::string(Trim(key)) + "=" + std::string(value);
  std::string out;
  const auto range = FindSection(lines, section);
  if (!range) {
    out = std::string(text);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    out += "[" + std::string(Trim(section)) + "]\r\n" + newLine + "\r\n";
    return out;
  }
  for (size_t i = range->first; i < range->last; ++i) {
    const Entry e = ParseEntry(lines[i].text);
    if (e.name.empty() || !SameName(e.name, Trim(key))) continue;
    out = std::string(text.substr(0, lines[i].begin));
    out += std::string(e.name) + "=" + std::string(value);
    out += std::string(text.substr(lines[i].begin + lines[i].text.size()));
    return out;
  }
  // A new key goes after the section's last non-blank line.
  size_t after = range->header;
  for (size_t i = range->first; i < range->last; ++i)
    if (!Trim(lines[i].text).empty()) after = i;
  const Line& anchor = lines[after];
  const bool anchorEnded = anchor.next > anchor.begin + anchor.text.size();
  out = std::string(text.substr(0, anchor.next));
  if (!anchorEnded) out += "\r\n";
  out += newLine + "\r\n";
  out += std::string(text.substr(anchor.next));
  return out;
}

std::string RemoveSection(std::string_view text, std::string_view section) {
  const auto lines = SplitLines(text);
  const auto range = FindSection(lines, section);
  if (!range) return std::string(text);
  const size_t from = lines[range->header].begin;
  const size_t to = range->last < lines.size() ? lines[range->last].begin : text.size();
  return std::string(text.substr(0, from)) + std::string(text.substr(to));
}

}  // namespace profile

namespace {

bool HasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

}  // namespace

IniFile::IniFile(const std::string& fileName)
    : fileName_(HasFolder(fileName) ? fileName : fs::WindowsDirectory() + "\\" + fileName) {}

std::optional<std::string> IniFile::Load() const {
  if (!fs::FileExists(fileName_)) return std::nullopt;
  try {
    FileStream file(fileName_, fmOpenRead | fmShareDenyWrite);
    std::string text(static_cast<size_t>(std::max<int64_t>(0, file.Size())), '\0');
    text.resize(static_cast<size_t>(file.Read(text.data(), static_cast<int32_t>(text.size()))));
    return text;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

void IniFile::Store(const std::string& text) {
  // Written over the file in place, so that it keeps its mode, owner and
  // links; a read-only file is refused as WritePrivateProfileString refuses it.
  if (!fs::RewriteFile(fileName_, text)) throw EIniFileException("Unable to write to " + fileName_);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const auto text = Load();
  if (!text) return def;
  return profile::GetValue(*text, section, key).value_or(def);
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  std::string value = ReadString(section, key, "");
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value = "$" + value.substr(2);
  if (value.empty()) return def;
  return StrToIntDef(value, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  const auto text = Load();
  if (!text) return {};
  return profile::GetKeys(*text, section, kKeyListBuffer);
}

bool IniFile::SectionExists(const std::string& section) const {
  const auto text = Load();
  return text && profile::HasSection(*text, section);
}

std::string IniFile::LoadForWrite() const {
  auto text = Load();
  // A file that is there but cannot be read must not be replaced by the
  // one line about to be written.
  if (!text && fs::FileExists(fileName_)) throw EIniFileException("Unable to write to " + fileName_);
  return text.value_or(std::string());
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Store(profile::SetValue(LoadForWrite(), section, key, value));
}

void IniFile::EraseSection(const std::string& section) {
  const std::string text = LoadForWrite();
  if (!profile::HasSection(text, section)) return;
  Store(profile::RemoveSection(text, section));
}

}  // namespace wux
