/*
 * Holds an INI-style profile as lines, each keeping its own line end, so untouched text is
 * reproduced byte for byte. The constructor splits the lines, and Index records each header with
 * its upper-cased name. first_ maps a name to its first section only. Each section's key map is
 * built lazily on first lookup. SetValue and RemoveSection edit lines, keep size_ and the header
 * indexes in step, and return the byte offset where the text first changed, which TextFrom can
 * rebuild from.
 */
#include "platform/profile_text.h"

#include <algorithm>

#include "platform/code_page.h"

namespace wux {
namespace {

// Only space and tab count as blanks.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The section name of a header line, if it is one.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The last ']' closes the name, so "[ Boot ] x" gives "Boot" and "[a]b]" gives "a]b".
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
  // A line without '=' is a name with no value: it still counts as a key, but GetValue returns
  // nothing for it.
  if (eq == std::string_view::npos) return {Trim(line), std::nullopt};
  return {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

// Names of sections and keys are compared without regard to case.
std::string Folded(std::string_view name) { return AnsiUpperCase(name); }

std::string StripQuotes(std::string_view value, size_t bufferSize) {
  // One byte is kept for the terminating zero.
  const size_t keep = bufferSize - 1;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    // Matching quotes are removed only when what is left fits; "\"abc\"" with buffer 10 gives
    // "abc", and with buffer 3 gives "ab" once the opening quote is gone.
    if (value.size() <= keep) return std::string(value.substr(0, value.size() - 1));
  }
  return std::string(value.substr(0, keep));
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

constexpr char kCrLf[] = "\r\n";

}  // namespace

ProfileText::ProfileText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n' && (next == end || text[next - 1] == '\r')) ++next;
    lines_.push_back({std::string(text.substr(pos, end - pos)), std::string(text.substr(end, next - end))});
    pos = next;
  }
  // size_ stays equal to the sum of all line sizes; OffsetOf and TextFrom count back from it.
  size_ = text.size();
  Index();
}

void ProfileText::Index() {
  sections_.clear();
  first_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name) continue;
    sections_.push_back({i, Folded(*name), std::nullopt});
    // emplace keeps the first entry, so a repeated section name is never found.
    first_.emplace(sections_.back().folded, sections_.size() - 1);
  }
}

std::string ProfileText::TextFrom(size_t offset) const {
  // The line that holds the offset, found from the end.
  size_t line = lines_.size();
  size_t at = size_;
  while (line > 0 && at > offset) at -= lines_[--line].Size();
  std::string out;
  // An offset past the end yields an empty string.
  out.reserve(size_ - std::min(offset, size_));
  for (size_t i = line; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (i == line && offset > at) {
      const size_t skip = offset - at;
      if (skip < l.text.size()) {
        out.append(l.text, skip);
        out += l.end;
      } else {
        out.append(l.end, skip - l.text.size());
      }
    } else {
      out += l.text;
      out += l.end;
    }
  }
  return out;
}

const ProfileText::Section* ProfileText::Find(std::string_view section) const {
  const auto it = first_.find(Folded(Trim(section)));
  return it == first_.end() ? nullptr : &sections_[it->second];
}

size_t ProfileText::End(size_t section) const {
  return section + 1 < sections_.size() ? sections_[section + 1].header : lines_.size();
}

const std::unordered_map<std::string, size_t>& ProfileText::KeysOf(const Section& section) const {
  if (!section.keys) {
    section.keys.emplace();
    // The section's index comes from its place in sections_; keys are stored as line distances
    // from the header, so inserting lines before the section keeps them valid.
    const size_t end = End(static_cast<size_t>(&section - sections_.data()));
    for (size_t i = section.header + 1; i < end; ++i) {
      const Entry e = ParseEntry(lines_[i].text);
      // The first of repeated keys wins.
      if (!e.name.empty()) section.keys->emplace(Folded(e.name), i - section.header);
    }
  }
  return *section.keys;
}

size_t ProfileText::OffsetOf(size_t line) const {
  size_t at = size_;
  // Line lines_.size() gives size_, the end of the text.
  for (size_t i = lines_.size(); i > line; --i) at -= lines_[i - 1].Size();
  return at;
}

std::optional<std::string> ProfileText::GetValue(std::string_view section, std::string_view key,
                                                 size_t valueBuffer) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  const auto& keys = KeysOf(*s);
  const auto it = keys.find(Folded(Trim(key)));
  if (it == keys.end()) return std::nullopt;
  const Entry e = ParseEntry(lines_[s->header + it->second].text);
  if (!e.value) return std::nullopt;
  return StripQuotes(*e.value, valueBuffer);
}

std::vector<std::string> ProfileText::GetKeys(std::string_view section, size_t bufferSize) const {
  std::vector<std::string> keys;
  const Section* s = Find(section);
  if (!s) return keys;
  const size_t end = End(static_cast<size_t>(s - sections_.data()));
  // Each name is followed by a zero byte and the list by a second one; a
  // name that does not fit is cut so that both zero bytes still fit.
  size_t left = bufferSize;
  // Collection stops once two bytes or fewer are left; with 10 bytes, "abc" leaves 6 and "defgh"
  // is cut to "defg".
  for (size_t i = s->header + 1; i < end && left > 2; ++i) {
    const Entry e = ParseEntry(lines_[i].text);
    // Lines starting with ';' are comments and are skipped here, though KeysOf still indexes them.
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

bool ProfileText::HasSection(std::string_view section) const { return Find(section) != nullptr; }

void ProfileText::Insert(size_t at, Line line) {
  size_ += line.Size();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  // A header at the insertion point also moves down, since the new line goes before it.
  for (Section& s : sections_)
    if (s.header >= at) ++s.header;
}

size_t ProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string newLine = std::string(Trim(key)) + "=" + std::string(value);
  size_t changed = npos;
  // A line that would read back as something else (a value with a line
  // end, a key that looks like a section header) is written, and the text
  // then read again as a whole.
  bool reread = HasLineEnd(newLine) || SectionName(newLine).has_value();
  const Section* s = Find(section);
  if (!s) {
    const std::string header = "[" + std::string(Trim(section)) + "]";
    changed = size_;
    // A last line without an end first gets CRLF, so the new header starts a line of its own;
    // changed is the old end of the text.
    if (!lines_.empty() && lines_.back().end.empty()) {
      lines_.back().end = kCrLf;
      size_ += 2;
    }
    Insert(lines_.size(), {header, kCrLf});
    Insert(lines_.size(), {newLine, kCrLf});
    reread = reread || HasLineEnd(header);
    if (!reread) {
      const auto name = SectionName(header);
      // The header is the second-to-last line; on a reread the constructor indexes it instead.
      sections_.push_back({lines_.size() - 2, Folded(name ? *name : std::string_view()), std::nullopt});
      first_.emplace(sections_.back().folded, sections_.size() - 1);
    }
  } else {
    const auto& keys = KeysOf(*s);
    if (const auto it = keys.find(Folded(Trim(key))); it != keys.end()) {
      Line& line = lines_[s->header + it->second];
      changed = OffsetOf(s->header + it->second);
      // The key keeps its stored spelling and only the value changes; the line end stays.
      const std::string name(ParseEntry(line.text).name);
      size_ -= line.text.size();
      line.text = name + "=" + std::string(value);
      size_ += line.text.size();
      reread = HasLineEnd(line.text) || SectionName(line.text).has_value();
    } else {
      // A new key goes after the section's last non-blank line (looked for
      // from the end: a section that grows key by key has none there).
      size_t anchor = End(static_cast<size_t>(s - sections_.data())) - 1;
      while (anchor > s->header && Trim(lines_[anchor].text).empty()) --anchor;
      changed = OffsetOf(anchor + 1);
      // A last line of the text without an end gains CRLF before the new key follows it.
      if (lines_[anchor].end.empty()) {
        lines_[anchor].end = kCrLf;
        size_ += 2;
      }
      const size_t header = s->header;
      const std::string folded = Folded(ParseEntry(newLine).name);
      Insert(anchor + 1, {newLine, kCrLf});
      // The key map is updated only if it has already been built; a built map must not miss the
      // new key.
      if (!folded.empty() && s->keys) s->keys->emplace(folded, anchor + 1 - header);
    }
  }
  // Reparses the whole text, which also drops every cached key map.
  if (reread) *this = ProfileText(Text());
  return changed;
}

size_t ProfileText::RemoveSection(std::string_view section) {
  // Only the first section of that name goes, from its header up to the next header; Index then
  // rebuilds, dropping all key maps.
  const Section* s = Find(section);
  if (!s) return npos;
  const size_t from = s->header;
  const size_t to = End(static_cast<size_t>(s - sections_.data()));
  const size_t changed = OffsetOf(from);
  for (size_t i = from; i < to; ++i) size_ -= lines_[i].Size();
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(to));
  Index();
  return changed;
}

}  // namespace wux
