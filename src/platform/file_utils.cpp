/*
 * Copies a file into a folder, or onto a path, through a fixed-size buffer and removes a partly
 * written target when a write fails; it also splits paths the Windows way and tests attributes.
 * CopyFileToFolder relies on PathHasAttributes to decide whether the destination names a folder.
 */
#include "platform/file_utils.h"

#include <memory>
#include <vector>

#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace wux {

void CopyFileToFolder(const std::string& source, const std::string& destination) {
  std::string target = fs::ExpandFileName(destination);
  // PathHasAttributes is true here whenever target is not an existing file, so a missing
  // destination is also treated as a folder and the source's name is appended.
  if (PathHasAttributes(target, faDirectory)) target = IncludeTrailingBackslash(target) + ExtractFileName(source);
  std::vector<uint8_t> buffer(static_cast<size_t>(CopyBufferSize));
  // The source is opened before the target is created, so a source that cannot be opened leaves no
  // target.
  FileStream in(source, fmOpenRead | fmShareDenyWrite);
  auto out = std::make_unique<FileStream>(target, fmCreate);
  try {
    for (;;) {
      const int32_t n = in.Read(buffer.data(), CopyBufferSize);
      if (n > 0) out->WriteBuffer(buffer.data(), n);
      // A read shorter than the buffer is taken as the end of the source.
      if (n < CopyBufferSize) break;
    }
  } catch (const EWriteError&) {
    // The target is closed before it is deleted; only a write error removes it.
    out.reset();
    fs::DeleteFile(target);
    throw;
  }
}

bool PathHasAttributes(const std::string& path, uint16_t mask) {
  // The folder bit alone (the copy's question) is set unless the path is an
  // existing file, which needs no look at the other bits.
  if (mask == faDirectory) return !fs::FileExists(path);
  const int32_t attr = fs::FileGetAttr(path);
  // FileGetAttr gives -1 for a missing path, which as unsigned has every bit set. Example: mask
  // faReadOnly on a missing path gives true.
  return (static_cast<uint32_t>(attr) & mask) == mask;
}

// Example: s "a,b,c" with ',' gives field "a" and leaves s as "b,c".
void CutField(std::string& s, char separator, std::string& field) {
  const size_t at = s.find(separator);
  if (at == std::string::npos) {
    field = s;
    return;
  }
  field = s.substr(0, at);
  s = s.substr(at + 1);
}

std::string WindowsFolder() { return fs::WindowsDirectory(); }

std::string ExtractFileName(const std::string& path) {
  // A colon counts as a split point, so C:foo gives foo and C:.
  const size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtractFilePath(const std::string& path) {
  const size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string IncludeTrailingBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

std::string ExcludeTrailingBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

}  // namespace wux
