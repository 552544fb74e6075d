#include "support/host_files.h"

#include <filesystem>
#include <limits>

#include "platform/host_file.h"

namespace wux::test {

// Host paths are UTF-8, also on Windows, where a plain std::string would
// be read in the ANSI code page.
std::string ReadHostFile(const std::string& path) {
  std::string bytes;
  if (!::wux::ReadHostFile(path, std::numeric_limits<size_t>::max(), bytes)) bytes.clear();
  return bytes;
}

std::vector<uint8_t> ReadHostBytes(const std::string& path) {
  const std::string bytes = ReadHostFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void WriteHostFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(std::u8string(path.begin(), path.end())).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  ::wux::WriteHostFile(path, bytes);
}

void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteHostFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace wux::test
