#pragma once
// The text of a private-profile (INI) file, split into its lines and indexed
// by section and key once: a read finds its line without going through the
// file, and a write changes the lines it concerns and tells from which byte
// on the text changed, so that only that part needs writing. The rules are
// those of ini_file.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wux {

class ProfileText {
public:
  explicit ProfileText(std::string_view text = {});

  std::string Text() const { return TextFrom(0); }
  // The text from a byte offset on (at most Size()).
  std::string TextFrom(size_t offset) const;
  size_t Size() const { return size_; }

  // The value of a key (quotes dropped, cut to valueBuffer - 1 characters),
  // or nothing when the section or the key is missing.
  std::optional<std::string> GetValue(std::string_view section, std::string_view key, size_t valueBuffer) const;
  // The key names of a section as a list read into bufferSize bytes gives them.
  std::vector<std::string> GetKeys(std::string_view section, size_t bufferSize) const;
  bool HasSection(std::string_view section) const;

  // Each returns the offset of the first byte of the text that changed, or
  // npos when nothing did.
  static constexpr size_t npos = std::string::npos;
  size_t SetValue(std::string_view section, std::string_view key, std::string_view value);
  size_t RemoveSection(std::string_view section);

private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\r", "\n", or nothing for a last line without one
    size_t Size() const { return text.size() + end.size(); }
  };
  struct Section {
    size_t header;  // the line of its header
    std::string folded;
    // Folded key name -> its first line, counted from the header; made on
    // first use.
    mutable std::optional<std::unordered_map<std::string, size_t>> keys;
  };

  void Index();
  const Section* Find(std::string_view section) const;
  size_t End(size_t section) const;  // the line after the section's last
  const std::unordered_map<std::string, size_t>& KeysOf(const Section& section) const;
  size_t OffsetOf(size_t line) const;
  void Insert(size_t at, Line line);

  std::vector<Line> lines_;
  size_t size_ = 0;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> first_;  // folded section name -> its first section
};

}  // namespace wux
