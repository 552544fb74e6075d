#pragma once
// Walking and checking folder trees by Windows path, for tools that list or
// remove what an install left behind. Symbolic links are never followed
// into: a linked folder is reported as one entry, not walked.

#include <string>
#include <vector>

namespace wux::fs {

// Every file (not folder) under `folder`, at any depth, as Windows paths in
// a stable order (names sorted within each folder). Walking stops after
// `limit` files.
std::vector<std::string> FilesInTree(const std::string& folder, size_t limit = 100000);

// The files of a given name (compared without regard to case) under
// `folder`, at most `depth` folders deep.
std::vector<std::string> FindInTree(const std::string& folder, const std::string& name, int depth);

// Whether the host file of `path` really lies inside the host folder of
// `folder` once every symbolic link along the way is resolved (the last
// component itself is not resolved, so a link is judged by where it lies).
bool LiesInside(const std::string& path, const std::string& folder);

// Whether a folder exists and holds no entries.
bool FolderIsEmpty(const std::string& folder);

// Whole-file read by Windows path; false when the file cannot be read or is
// longer than maxBytes.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes);

}  // namespace wux::fs
