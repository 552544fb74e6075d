/*
 * Checks a stored name for anything that would place a written file outside the folder it is
 * expanded into, returning the first reason found or an empty string.
 */
#include "archive/safe_names.h"

#include "platform/windows_names.h"

namespace wux {

std::string UnsafeNameReason(const std::string& storedName) {
  if (storedName.empty()) return "empty name";
  if (storedName[0] == '\\' || storedName[0] == '/') return "absolute path";
  if (storedName.find(':') != std::string::npos) return "drive or stream name";
  size_t start = 0;
  // Splits the name on either separator. After a trailing separator, start equals size and the
  // last part is empty; that case is left to the folder check below.
  while (start <= storedName.size()) {
    const size_t end = storedName.find_first_of("\\/", start);
    const std::string part = storedName.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return "parent folder (..)";
    if (IsDeviceName(part)) return "reserved device name";
    // No Windows name holds one (the second byte of a double-byte
    // character never is one).
    for (const char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        return "a control character (code " + std::to_string(static_cast<unsigned char>(c)) + ")";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (storedName.back() == '\\' || storedName.back() == '/') return "names a folder";
  return {};
}

}  // namespace wux
