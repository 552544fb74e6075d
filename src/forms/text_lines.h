#pragma once
// Reading a whole file, and a text file into lines the way the platform's string lists load
// one: lines end at CR LF, LF or CR; a last line without an end counts; the
// text ends at a zero byte.

#include <string>
#include <string_view>
#include <vector>

namespace wux {

// The whole file's bytes. Raises the file errors of FileStream (EFOpenError).
std::string ReadFileBytes(const std::string& fileName);

std::vector<std::string> SplitTextLines(std::string_view text);
// Raises the file errors of FileStream (EFOpenError).
std::vector<std::string> LoadTextLines(const std::string& fileName);

}  // namespace wux
