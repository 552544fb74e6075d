/*
 * Checks names and paths against the rules Windows keeps for file names, on 8-bit text in the
 * system code page. Each walk steps by character, so the second byte of a double-byte character is
 * not taken for a separator, a refused character or a trailing dot or space.
 * WindowsFolderPathProblem checks the drive root and hands the rest to WindowsRelativePathProblem,
 * which checks each name with WindowsNameProblem.
 */
#include "platform/windows_names.h"

#include <array>
#include <cctype>

#include "platform/code_page.h"

namespace wux {
namespace {

constexpr std::string_view kRefusedCharacters = "/:*?\"<>|\\";
// The longest name the Windows file systems take, in characters.
constexpr size_t kMaxNameLength = 255;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The byte length of the character that starts at `pos`.
size_t CharacterLength(std::string_view text, size_t pos) {
  // A lead byte at the very end has no second byte and counts as one character.
  return IsLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// "the character '?'", or its code for one that does not print.
std::string DescribeCharacter(unsigned char c) {
  if (IsControl(c)) return "a control character (code " + std::to_string(c) + ")";
  return std::string("the character '") + static_cast<char>(c) + "'";
}

// COM and LPT take the digits 1 to 9 and the superscripts 1 to 3.
bool IsPortNumber(std::string_view digit) {
  if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return true;
  const std::string utf8 = AnsiToUtf8(digit);
  // The superscripts are compared in UTF-8, so the check holds whatever the code page.
  return utf8 == "\u00B9" || utf8 == "\u00B2" || utf8 == "\u00B3";
}

}  // namespace

bool IsDeviceName(std::string_view name) {
  // Windows looks only at what stands before the first dot, without the
  // spaces at its end: "con .txt" is the console.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string upper = UpperCase(stem);
  static constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",     "AUX",   "NUL",
                                                               "CONIN$", "CONOUT$", "CLOCK$"};
  for (std::string_view device : kDevices)
    if (upper == device) return true;
  // COM or LPT plus one port character of one or two bytes makes 4 or 5 bytes. COM10 fails here
  // because "10" is no port number, and COM0 fails because 0 is not one.
  if (upper.size() < 4 || upper.size() > 5) return false;
  const std::string_view port = std::string_view(upper).substr(0, 3);
  return (port == "COM" || port == "LPT") && IsPortNumber(std::string_view(upper).substr(3));
}

std::string WindowsNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name == ".") return "\".\" stands for the folder itself, not for a name";
  if (name == "..") return "\"..\" stands for the parent folder, not for a name";
  size_t last = 0;
  size_t characters = 0;
  // characters counts characters, not bytes, so 255 double-byte characters (510 bytes) still pass.
  // last ends as the start of the final character.
  for (size_t pos = 0; pos < name.size(); pos += CharacterLength(name, pos)) {
    last = pos;
    ++characters;
    if (CharacterLength(name, pos) == 2) continue;
    const auto c = static_cast<unsigned char>(name[pos]);
    if (IsControl(c)) return DescribeCharacter(c) + " is not allowed in a name";
    if (kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)
      return DescribeCharacter(c) + " is not allowed in a name";
  }
  if (characters > kMaxNameLength)
    return "the name has " + std::to_string(characters) + " characters; Windows takes at most " +
           std::to_string(kMaxNameLength);
  if (IsDeviceName(name)) {
    // "con .txt" is reported as "con", because the stem shown stops at the first dot or space.
    const std::string_view stem = name.substr(0, name.find_first_of(". "));
    return "\"" + std::string(stem) + "\" is the name of a device in Windows";
  }
  // Only a final single-byte character is checked, so a double-byte character whose second byte
  // equals '.' or ' ' is not taken for one.
  if (name.size() - last == 1 && (name.back() == '.' || name.back() == ' '))
    return std::string("the name ends in a ") + (name.back() == '.' ? "dot" : "space") +
           ", which Windows drops from names";
  return {};
}

std::string WindowsRelativePathProblem(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && path[end] != '\\') end += CharacterLength(path, end);
    const std::string_view name = path.substr(start, end - start);
    if (!name.empty())
      if (std::string problem = WindowsNameProblem(name); !problem.empty()) return problem;
    start = end + 1;
  }
  return {};
}

std::string WindowsFolderPathProblem(std::string_view path) {
  // Only an ASCII letter counts as a drive, since isalpha may accept bytes above 0x7F in some
  // locales.
  const bool driveRooted = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                           static_cast<unsigned char>(path[0]) < 0x80 && path[1] == ':' && path[2] == '\\';
  if (!driveRooted) {
    // "C:/Games": a drive, but the wrong separator.
    if (path.size() >= 3 && path[1] == ':' && path[2] == '/') return WindowsNameProblem(path.substr(2));
    return "not an absolute path with a drive letter, such as C:\\Games";
  }
  return WindowsRelativePathProblem(path.substr(3));
}

}  // namespace wux
