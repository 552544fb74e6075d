#include "support/host_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace wux::test {

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadHostBytes(const std::string& path) {
  const std::string bytes = ReadHostFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void WriteHostFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteHostFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace wux::test
