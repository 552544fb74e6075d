#pragma once
// For the platform layer's own use: std::filesystem paths from and to the
// UTF-8 host paths the rest of the code hands around. A path made from a
// plain std::string would be read in the ANSI code page on Windows, so
// every conversion goes through UTF-8 explicitly.

#include <filesystem>
#include <string>

namespace wux {

inline std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace wux
