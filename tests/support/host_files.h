#pragma once
// Whole files of the host, read and written in one call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wux::test {

// The file's bytes; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);
std::vector<uint8_t> ReadHostBytes(const std::string& path);
// Writes the file anew, with the folders it needs.
void WriteHostFile(const std::string& path, std::string_view bytes);
void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace wux::test
