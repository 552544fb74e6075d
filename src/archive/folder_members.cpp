/*
 * Walks a folder tree depth-first and turns each file into an ArchiveMember whose stored name is
 * relative to the root. Collect lists one folder, sorts the entries by upper-cased name and emits
 * that folder's files. It then recurses into the sub-folders it kept, so each folder's files come
 * before anything in its sub-folders. CollectFolder starts the walk at depth 0 with an empty
 * relative part.
 */
#include "archive/folder_members.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

// Deeper than any real package; reached only through a link that loops.
constexpr int kMaxDepth = 64;

void Collect(const std::string& root, const std::string& relative, const std::vector<std::string>& skip,
             std::vector<ArchiveMember>& out, int depth) {
  // depth counts the folder levels below the root, so the walk stops with an exception at level 65
  // instead of recursing without end.
  if (depth > kMaxDepth) throw Exception("Folders nested too deeply (a link loop?): " + root + relative);
  auto found = fs::FindFiles(IncludeTrailingBackslash(root + relative) + "*.*", faAnyFile);
  // The case-insensitive sort makes the member order independent of the order in which the file
  // system returns entries.
  std::sort(found.begin(), found.end(),
            [](const SearchRec& a, const SearchRec& b) { return UpperCase(a.name) < UpperCase(b.name); });
  std::vector<std::string> folders;
  for (const auto& f : found) {
    if (f.name == "." || f.name == "..") continue;
    const std::string name = relative.empty() ? f.name : relative + "\\" + f.name;
    // Stored as "?", such a name would reach no file again.
    if (!f.exact)
      throw Exception(IncludeTrailingBackslash(root) + name + ": the name has characters that code page " +
                      CodePageName() + " cannot hold");
    // A skip entry is matched against the full relative name, so "sub\a.txt" skips only that file,
    // and a skipped folder is never entered.
    if (std::any_of(skip.begin(), skip.end(), [&](const std::string& s) { return SameText(s, name); })) continue;
    if (f.attr & faDirectory) {
      folders.push_back(name);
      continue;
    }
    ArchiveMember m;
    m.StoredName = name;
    m.SourcePath = IncludeTrailingBackslash(root) + name;
    m.ListedSize = f.size;
    out.push_back(std::move(m));
  }
  for (const auto& sub : folders) Collect(root, sub, skip, out, depth + 1);
}

}  // namespace

std::vector<ArchiveMember> CollectFolder(const std::string& folder, const std::vector<std::string>& skip) {
  std::vector<ArchiveMember> members;
  Collect(IncludeTrailingBackslash(folder), "", skip, members, 0);
  return members;
}

}  // namespace wux
