#pragma once
// The small file and string routines the whole setup program shares.

#include <cstdint>
#include <string>

namespace wux {

// Size in bytes of the copy buffer and of each read of CopyFileToFolder.
inline int32_t CopyBufferSize = 8192;

// Copies Source to Destination. A Destination that is a folder (or does not
// exist) receives the file under Source's name. Raises EFOpenError
// "Cannot open file %s" (Source) or EFCreateError "Cannot create file %s"
// (the target). A write that stores fewer bytes than asked (a full disk)
// raises EWriteError naming the target, which is then removed rather than
// left short.
void CopyFileToFolder(const std::string& source, const std::string& destination);

// True when every bit of mask is set in the path's attributes; a path that
// does not exist has all bits set.
bool PathHasAttributes(const std::string& path, uint16_t mask);

// Moves the text of s before the first separator into field and keeps what
// follows it in s; with no separator, field is all of s and s stays.
void CutField(std::string& s, char separator, std::string& field);

// The Windows folder, without a trailing backslash, whatever its length.
std::string WindowsFolder();

// Path pieces in the Windows manner: the name is what follows the last
// backslash or colon, the path is everything up to and including it.
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path);
std::string IncludeTrailingBackslash(const std::string& path);
std::string ExcludeTrailingBackslash(const std::string& path);

}  // namespace wux
