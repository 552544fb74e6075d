#pragma once
// INI files with the rules of the Windows private-profile functions:
// section and key names compared without regard to case; blanks around
// names and values and one pair of enclosing quotes dropped; values read
// into 1024-character buffers (1023 characters kept); key-name lists read
// into 8192 bytes; the first of two equal sections or keys answers. Writes
// change a value in its line and keep every other line byte for byte, add
// new keys at the end of their section and new sections at the end of the
// file, with CRLF line ends. An object reads and parses its file once, and
// again only when the file's stamp (size and times) has changed; a write
// rewrites the file in place from the first byte that changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/profile_text.h"

namespace wux {

// Integer conversion of the profile readers: decimal with an optional sign
// or hexadecimal after "$" (sign before it allowed), 32 bits; hexadecimal
// wraps to negative, decimal must fit. Nothing when the text does not convert.
std::optional<int32_t> StrToInt(std::string_view text);
int32_t StrToIntDef(std::string_view text, int32_t def);

// An INI text read as IniFile reads its file, for texts read key by key
// many times over (install.cfg, uninstall.cfg): indexed once, each read then
// takes time that does not grow with the text.
class IniText {
public:
  explicit IniText(std::string_view text = {}) : text_(text) {}
  explicit IniText(ProfileText text) : text_(std::move(text)) {}

  std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // Key names of a section in file order, as they fit into a list buffer of
  // bufferSize bytes (each name and the list ended by a zero byte).
  std::vector<std::string> ReadSection(std::string_view section, size_t bufferSize) const;
  bool SectionExists(std::string_view section) const { return text_.HasSection(section); }

private:
  ProfileText text_;
};

class IniFile {
public:
  static constexpr size_t kValueBuffer = 1024;
  static constexpr size_t kKeyListBuffer = 8192;

  // A Windows path; a name without any folder is a file in the Windows folder.
  explicit IniFile(const std::string& fileName);
  const std::string& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // "0x"/"0X" counts as hexadecimal only when the value is longer than two characters.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  // The file as it is now, for reading many keys of it.
  IniText Snapshot() const;
  // Key names of a section, in file order (comment lines excluded).
  std::vector<std::string> ReadSection(const std::string& section) const;
  bool SectionExists(const std::string& section) const;

  // Raise EIniFileException "Unable to write to " + FileName() on failure.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void EraseSection(const std::string& section);

private:
  // The file as this object last read or wrote it, and its stamp then.
  struct Cache {
    ProfileText text;
    fs::FileStamp stamp;
    uint64_t writes;  // the process's IniFile writes then
  };
  // The file as it is: read and parsed again only when its stamp changed;
  // nullptr when it is missing or cannot be read.
  const ProfileText* Current() const;
  // The text a write changes; raises when the file is there but unreadable.
  ProfileText& ForWrite();
  // Writes the changed text from the given offset on.
  void Store(size_t changedFrom);

  std::string fileName_;
  mutable std::optional<Cache> cache_;
};

// The text-level operations behind IniFile, on the file's bytes.
namespace profile {
std::optional<std::string> GetValue(std::string_view text, std::string_view section, std::string_view key);
std::vector<std::string> GetKeys(std::string_view text, std::string_view section, size_t bufferSize);
bool HasSection(std::string_view text, std::string_view section);
std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);
std::string RemoveSection(std::string_view text, std::string_view section);
}  // namespace profile

}  // namespace wux
