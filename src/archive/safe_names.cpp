#include "archive/safe_names.h"

#include <array>

#include "platform/code_page.h"

namespace wux {
namespace {

bool IsDeviceName(std::string part) {
  // "CON", "con.txt", "COM1 " all name the device.
  part = UpperCase(part.substr(0, part.find('.')));
  while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.pop_back();
  static const std::array<const char*, 4> fixed = {"CON", "PRN", "AUX", "NUL"};
  for (const char* d : fixed)
    if (part == d) return true;
  return part.size() == 4 && (part.compare(0, 3, "COM") == 0 || part.compare(0, 3, "LPT") == 0) && part[3] >= '1' &&
         part[3] <= '9';
}

}  // namespace

std::string UnsafeNameReason(const std::string& storedName) {
  if (storedName.empty()) return "empty name";
  if (storedName[0] == '\\' || storedName[0] == '/') return "absolute path";
  if (storedName.find(':') != std::string::npos) return "drive or stream name";
  size_t start = 0;
  while (start <= storedName.size()) {
    const size_t end = storedName.find_first_of("\\/", start);
    const std::string part = storedName.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return "parent folder (..)";
    if (IsDeviceName(part)) return "reserved device name";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (storedName.back() == '\\' || storedName.back() == '/') return "names a folder";
  return {};
}

}  // namespace wux
