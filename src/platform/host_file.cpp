#include "platform/host_file.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/exceptions.h"
#include "platform/host_path.h"

namespace wux {

HostOutputFile::HostOutputFile(const std::string& hostPath) : std::ostream(nullptr) {
  rdbuf(&buffer_);
  if (!buffer_.open(FsPath(hostPath), std::ios::out | std::ios::trunc | std::ios::binary))
    throw Utf8Error<EFCreateError>("Cannot create file " + hostPath);
}

bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::string& bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(FsPath(hostPath), ec);
  if (ec || size > maxBytes) return false;
  std::ifstream in(FsPath(hostPath), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && bytes.size() <= maxBytes;
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes) {
  std::ofstream out(FsPath(hostPath), std::ios::out | std::ios::trunc | std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool HostFileExists(const std::string& hostPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FsPath(hostPath), ec);
}

}  // namespace wux
