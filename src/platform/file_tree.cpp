/*
 * Lists the files of a folder tree, and finds files of one name in it, by walking host folder
 * entries and turning each host name back into a Windows path; it also reads small files whole by
 * Windows path. Both searches start only when the folder's drive is mapped and the folder exists,
 * and otherwise return nothing. Only entries marked as real folders are descended into; every
 * other entry counts as a file.
 */
#include "platform/file_tree.h"

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/path_parts.h"

namespace wux::fs {
namespace {

using detail::HostEntry;

// Host names are UTF-8 and are converted to the code page before joining; a backslash is added
// only when the folder lacks one.
std::string Join(const std::string& windowsFolder, const std::string& utf8Name) {
  std::string out = windowsFolder;
  if (out.empty() || out.back() != '\\') out += '\\';
  return out + Utf8ToAnsi(utf8Name);
}

void Walk(const std::string& host, const std::string& windows, size_t limit, std::vector<std::string>& out) {
  for (const HostEntry& entry : detail::HostFolderEntries(host)) {
    // The limit is checked before each entry, including after a subfolder returns, so out never
    // holds more than limit paths.
    if (out.size() >= limit) return;
    if (entry.realFolder)
      Walk(entry.path, Join(windows, entry.name), limit, out);
    else
      out.push_back(Join(windows, entry.name));
  }
}

void Find(const std::string& host, const std::string& windows, const std::string& name, int depth,
          std::vector<std::string>& out) {
  for (const HostEntry& entry : detail::HostFolderEntries(host)) {
    if (entry.realFolder) {
      // Depth 0 searches the folder alone; each level down uses one unit of depth.
      if (depth > 0) Find(entry.path, Join(windows, entry.name), name, depth - 1, out);
    } else if (const auto ansi = Utf8ToAnsiExact(entry.name); ansi && AnsiSameText(*ansi, name)) {
      out.push_back(Join(windows, entry.name));
    }
  }
}

}  // namespace

std::vector<std::string> FilesInTree(const std::string& folder, size_t limit) {
  std::vector<std::string> out;
  if (const auto host = TryHostPath(folder); host && DirectoryExists(folder)) Walk(*host, folder, limit, out);
  return out;
}

std::vector<std::string> FindInTree(const std::string& folder, const std::string& name, int depth) {
  std::vector<std::string> out;
  if (const auto host = TryHostPath(folder); host && DirectoryExists(folder)) Find(*host, folder, name, depth, out);
  return out;
}

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  const int64_t size = FileSize(path);
  // A missing file gives -1 and fails here, as does one larger than maxBytes, before anything is
  // opened.
  if (size < 0 || size > static_cast<int64_t>(maxBytes)) return false;
  try {
    FileStream in(path, fmOpenRead | fmShareDenyNone);
    bytes.assign(static_cast<size_t>(size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      const int32_t n = in.Read(bytes.data() + got, static_cast<int32_t>(bytes.size() - got));
      // A file that shrank after its size was taken ends the loop early, and bytes is cut to what
      // arrived; one that grew is read only up to the earlier size.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace wux::fs
