#pragma once
// What the Linux file system shares with the file streams: the lookup of a
// Windows path that also tells whether it found the file, and of what kind
// (so that the caller need not ask the host again), the notes that keep the
// folder listings in step, and the attribute bits.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace wux::fs::detail {

enum class Presence : uint8_t {
  Missing,  // the name, or a folder on the way to it, does not exist
  File,     // a regular file
  Folder,
  Unknown,  // it exists (or may): a link, a device, or not said
};

struct ResolvedPath {
  std::string path;  // the host path
  Presence presence;
};

// TryHostPath with what the lookup learnt about the last component.
std::optional<ResolvedPath> ResolveHostPath(const std::string& windowsPath);

// The platform's own changes to the host, for the folder listings.
void NoteCreated(const std::string& hostPath, Presence presence);

// Sets the attribute bits of a file whose status is st, through fd when it
// is open (fd >= 0), else by its host path: read-only as the missing write
// bits, hidden, system and archive in the user.DOSATTRIB extended attribute.
// fresh: the file was just made, so it has no such attribute yet (a file
// without one reads as an archive file). False when the mode cannot be set.
bool SetHostAttributes(int fd, const std::string& hostPath, const struct stat& st, int32_t attr, bool fresh);

}  // namespace wux::fs::detail
