// The private-profile reader and writer, and the install.cfg model, on
// arbitrary text. Input: the file's text, then (each after a zero byte) a
// section, a key and a value to write. Reading must end on any text; a
// value written must read back as written whenever the names and the value
// are ones a profile line can hold; erasing a section keeps everything
// else of the text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/setup_config.h"
#include "fuzz_support.h"
#include "platform/ini_file.h"

namespace {

namespace profile = wux::profile;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names and values that a line "key=value" under "[section]" holds as they are.
bool Representable(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) return false;
  if (Trim(section).empty() || Trim(key).empty()) return false;
  if (key.find('=') != std::string_view::npos) return false;
  if (Trim(key).front() == '[') return false;  // the line would read as a section header
  if (Trim(value) != value || value.size() >= wux::IniFile::kValueBuffer) return false;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return false;  // one pair of quotes is taken off
  return true;
}

std::vector<std::string_view> SplitAtZeros(std::string_view input, size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const size_t zero = input.find('\0');
    if (zero == std::string_view::npos) break;
    out.push_back(input.substr(0, zero));
    input.remove_prefix(zero + 1);
  }
  out.push_back(input);
  while (out.size() < parts) out.emplace_back("x");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = SplitAtZeros(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  const std::string_view text = parts[0], section = parts[1], key = parts[2], value = parts[3];

  const auto before = profile::GetValue(text, section, key);
  const auto keys = profile::GetKeys(text, section, wux::IniFile::kKeyListBuffer);
  size_t listed = 0;
  for (const std::string& k : keys) listed += k.size() + 1;
  WUX_FUZZ_CHECK(listed + 1 <= wux::IniFile::kKeyListBuffer);
  if (before) WUX_FUZZ_CHECK(before->size() < wux::IniFile::kValueBuffer);
  const bool had = profile::HasSection(text, section);
  WUX_FUZZ_CHECK(had || keys.empty());

  const std::string written = profile::SetValue(text, section, key, value);
  WUX_FUZZ_CHECK(profile::HasSection(written, section) || !Representable(section, key, value));
  if (Representable(section, key, value)) {
    const auto after = profile::GetValue(written, section, key);
    WUX_FUZZ_CHECK(after && *after == value);
  }

  const std::string erased = profile::RemoveSection(text, section);
  WUX_FUZZ_CHECK(erased.size() <= text.size());
  WUX_FUZZ_CHECK(had || erased == text);

  // The same text as install.cfg, read the way the setup program reads it.
  wux::fuzz::ResetFolder("C:\\IN");
  wux::fuzz::WriteWholeFile("C:\\IN\\install.cfg", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const wux::SetupConfig config = wux::ReadSetupConfigFile("C:\\IN\\install.cfg");
  WUX_FUZZ_CHECK(config.FilesList.size() <= wux::IniFile::kKeyListBuffer / 2);
  for (const std::string& entry : config.FilesList) WUX_FUZZ_CHECK(entry.size() <= wux::IniFile::kValueBuffer + 1);
  return 0;
}
