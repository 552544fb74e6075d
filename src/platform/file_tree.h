#pragma once
// Walking, checking and removing folder trees by Windows path, for tools
// that list or remove what an install left behind. Symbolic links are never
// followed into: a linked folder is reported as one entry, not walked.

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

// Removing what lies below a folder the caller trusts (an install folder, a
// shell folder) without ever passing a link. The trusted folder is taken as
// it is; every folder between it and the target must be a real folder: a
// symbolic link there (on Windows any reparse point, a junction too) stops
// the walk before anything is touched. The target's own name is never
// followed either: a file that is a link is removed as a link (or left as it
// is where that cannot be done safely), a folder that is a link is left as
// it is. Folders are opened one by one relative to the
// one before, so a folder swapped for a link meanwhile is caught at the
// moment of removal too.
enum class Removal {
  Removed,     // it is gone now
  Missing,     // it was not there
  NotEmpty,    // a folder that still holds something
  ReadOnly,    // a read-only file, kept as Windows keeps it
  WrongKind,   // a folder where a file was meant, or the other way round
  Link,        // what was to go is a link that cannot go as one: left as it is
  PassesLink,  // a folder on the way is a link or no folder: nothing touched
  Failed,      // the system refused
};

// Deletes the file `path` (a Windows path strictly below `base`); a link of
// that name goes as a link on Linux and stays on Windows (Link), where Wine
// would delete its target.
Removal DeleteFileBelow(const std::string& base, const std::string& path);
// Removes the folder `folder` (below `base`, or `base` itself) when empty.
Removal RemoveDirBelow(const std::string& base, const std::string& folder);
// The same for host paths (files the platform writes outside any drive).
Removal DeleteHostFileBelow(const std::string& hostBase, const std::string& hostPath);
Removal RemoveHostDirBelow(const std::string& hostBase, const std::string& hostFolder);

// The folders from `base` down to `folder` (a Windows path at or below
// it), looked at one name at a time without following a link.
struct FolderWalk {
  size_t realFolders = 0;  // names below base that are real folders, in a row from the top
  std::string link;        // the first that is a link or no folder (a Windows path); empty when none is
};
FolderWalk WalkFolders(const std::string& base, const std::string& folder);
// Whether `path` itself is a symbolic link (on Windows a reparse point).
bool IsLink(const std::string& path);

// Whole-file read by Windows path; false when the file cannot be read or is
// longer than maxBytes.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& bytes);

}  // namespace wux::fs
