/*
 * Reads a file's bytes whole and splits text into lines at CR LF, LF or CR, stopping at the first
 * zero byte.
 */
#include "forms/text_lines.h"

#include "platform/file_stream.h"

namespace wux {

std::vector<std::string> SplitTextLines(std::string_view text) {
  // With no zero byte, find gives npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(at));
      break;
    }
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
    // A CR directly followed by LF ends one line, not two. "a\r\nb\rc\n" gives "a", "b", "c"; the
    // final LF adds no empty line because the loop stops once at reaches the end.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

std::string ReadFileBytes(const std::string& fileName) {
  FileStream in(fileName, fmOpenRead | fmShareDenyWrite);
  std::string bytes(static_cast<size_t>(in.Size()), '\0');
  // An empty file returns at once without a read.
  if (!bytes.empty()) in.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

std::vector<std::string> LoadTextLines(const std::string& fileName) { return SplitTextLines(ReadFileBytes(fileName)); }

}  // namespace wux
