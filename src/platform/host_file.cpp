/*
 * Opens host files through the detail helpers and keeps each handle in a unique_ptr whose deleter
 * closes it, so every return path closes the file. HostOutputFile streams text into a file emptied
 * when it is opened. ReadHostFile and WriteHostFile move a whole file in one call.
 */
#include "platform/host_file.h"

#include "platform/exceptions.h"

namespace wux {

HostOutputFile::HostOutputFile(const std::string& hostPath) : file_(detail::OpenHostFile(hostPath, "wb")) {
  if (!file_) throw Utf8Error<EFCreateError>("Cannot create file " + hostPath);
}

void HostOutputFile::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), file_.get()); }

void HostOutputFile::Flush() { std::fflush(file_.get()); }

bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::string& bytes) {
  const std::unique_ptr<std::FILE, detail::CloseHostFile> file(detail::OpenHostFile(hostPath, "rb"));
  if (!file) return false;
  bytes.clear();
  char chunk[16384];
  while (const size_t n = std::fread(chunk, 1, sizeof chunk, file.get())) {
    // The chunk is compared with the room left rather than adding it to bytes.size(), so the sum
    // cannot overflow. With maxBytes 20000, the first 16384 bytes fit, leaving 3616; a second full
    // chunk is refused.
    if (n > maxBytes - bytes.size()) return false;
    bytes.append(chunk, n);
  }
  return std::ferror(file.get()) == 0;
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes) {
  std::unique_ptr<std::FILE, detail::CloseHostFile> file(detail::OpenHostFile(hostPath, "wb"));
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;  // closed here to learn whether the data reached the file
}

bool HostFileExists(const std::string& hostPath) { return detail::IsHostFile(hostPath); }

}  // namespace wux
