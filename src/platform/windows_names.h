#pragma once
// The names and paths Windows will not create. A name is one component of a
// path (a file or folder name) in the code page of the system's 8-bit
// texts; a character of two bytes in a double-byte code page is one
// character here, so its second byte is never mistaken for '\' or '|'.
//
// Each check answers with the reason in words, ready to follow a colon
// ("--folder \"a?b\": the character '?' is not allowed in a name"), or with
// an empty string when Windows takes the name.

#include <string>
#include <string_view>

namespace wux {

// Whether `name` stands for a device: CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9 (also with a superscript digit), CONIN$, CONOUT$ or CLOCK$, in
// any letter case, also followed by spaces or an extension ("con.txt",
// "COM1 ").
bool IsDeviceName(std::string_view name);

// Why Windows refuses `name` as the name of a file or folder: empty, "." or
// "..", a character out of / : * ? " < > | \, a control character (codes 1
// to 31 and 127), longer than 255 characters, a device name, or a dot or
// space at the end (which Windows would drop, so the name made would not be
// the name asked for).
std::string WindowsNameProblem(std::string_view name);

// As WindowsNameProblem for a path of names separated by '\'; empty names
// (doubled or trailing separators) are taken as Windows takes them.
std::string WindowsRelativePathProblem(std::string_view path);

// Why `path` cannot be a folder to install into: it must be absolute with a
// drive letter ("C:\Games\Demo"), and every name in it must be one Windows
// takes.
std::string WindowsFolderPathProblem(std::string_view path);

}  // namespace wux
