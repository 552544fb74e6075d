#pragma once
// For the platform layer's own use: the host's calls that take a UTF-8
// host path. Windows would read a narrow path in the ANSI code page, so
// there each path is handed over in UTF-16.

#include <cstdio>
#include <string>

namespace wux::detail {

// The C library's fopen of a host path; nullptr when it cannot be opened.
std::FILE* OpenHostFile(const std::string& hostPath, const char* mode);

struct CloseHostFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Whether a host path names an existing file (not a folder).
bool IsHostFile(const std::string& hostPath);

}  // namespace wux::detail
