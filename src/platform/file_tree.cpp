#include "platform/file_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/host_path.h"

namespace wux::fs {
namespace {

namespace sfs = std::filesystem;

std::vector<sfs::directory_entry> SortedEntries(const sfs::path& folder) {
  std::vector<sfs::directory_entry> entries;
  std::error_code ec;
  for (const auto& entry : sfs::directory_iterator(folder, ec)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

std::string Join(const std::string& windowsFolder, const sfs::path& name) {
  std::string out = windowsFolder;
  if (out.empty() || out.back() != '\\') out += '\\';
  return out + Utf8ToAnsi(Utf8Of(name.filename()));
}

bool IsRealFolder(const sfs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_directory(ec) && !entry.is_symlink(ec);
}

void Walk(const sfs::path& host, const std::string& windows, size_t limit, std::vector<std::string>& out) {
  for (const auto& entry : SortedEntries(host)) {
    if (out.size() >= limit) return;
    if (IsRealFolder(entry))
      Walk(entry.path(), Join(windows, entry.path()), limit, out);
    else
      out.push_back(Join(windows, entry.path()));
  }
}

void Find(const sfs::path& host, const std::string& windows, const std::string& name, int depth,
          std::vector<std::string>& out) {
  for (const auto& entry : SortedEntries(host)) {
    if (IsRealFolder(entry)) {
      if (depth > 0) Find(entry.path(), Join(windows, entry.path()), name, depth - 1, out);
    } else if (const auto ansi = Utf8ToAnsiExact(Utf8Of(entry.path().filename())); ansi && AnsiSameText(*ansi, name)) {
      out.push_back(Join(windows, entry.path()));
    }
  }
}

}  // namespace

std::vector<std::string> FilesInTree(const std::string& folder, size_t limit) {
  std::vector<std::string> out;
  if (const auto host = TryHostPath(folder); host && DirectoryExists(folder)) Walk(FsPath(*host), folder, limit, out);
  return out;
}

std::vector<std::string> FindInTree(const std::string& folder, const std::string& name, int depth) {
  std::vector<std::string> out;
  if (const auto host = TryHostPath(folder); host && DirectoryExists(folder))
    Find(FsPath(*host), folder, name, depth, out);
  return out;
}

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  const auto host = TryHostPath(path);
  if (!host || !FileExists(path) || FileSize(path) > static_cast<int64_t>(maxBytes)) return false;
  std::ifstream in(FsPath(*host), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes.size() <= maxBytes;
}

}  // namespace wux::fs
