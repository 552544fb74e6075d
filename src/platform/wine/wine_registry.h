#pragma once
// Reading a Wine registry file (user.reg, system.reg): the text format Wine
// keeps its registry hives in. A key is a line "[Path\\To\\Key] stamp" with
// its backslashes doubled; its values follow as "Name"=data lines up to the
// next key. Only string values ("..." and str(2):"...") are read.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wux {

// Value names compared without regard to ASCII letter case, as the registry does.
struct RegistryNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using RegistryValues = std::map<std::string, std::string, RegistryNameLess>;

// The string values of the key `keyPath` (single backslashes, any letter
// case) in the text of a registry file, as UTF-8; nothing when the file has
// no such key.
std::optional<RegistryValues> ReadWineRegistryKey(std::string_view regText, std::string_view keyPath);

// The text of a quoted registry string with Wine's escapes (\\, \", \n, \r,
// \t, \0, \xHHHH) undone, as UTF-8. `quoted` starts after the opening quote;
// nothing when the closing quote is missing.
std::optional<std::string> UnescapeRegistryString(std::string_view quoted, size_t* consumed = nullptr);

}  // namespace wux
