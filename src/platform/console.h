#pragma once
// The terminal the programs run in and the arguments they were given.

#include <string>
#include <vector>

namespace wux {

// The program's arguments after its name, as UTF-8. Windows passes them to
// main in the ANSI code page, so there they are taken from the UTF-16
// command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Whether the standard stream fd (0, 1 or 2) is a terminal or console.
bool IsTerminal(int fd);

// Standard input and output pass bytes unchanged (Windows would otherwise
// turn LF into CRLF and stop reading at Ctrl-Z); a no-op on Linux.
void UseBinaryStandardStreams();

// Makes the console exchange UTF-8 text with the program, as a Linux
// terminal does; the console's code pages are set back when the program
// ends (a no-op on Linux).
void UseUtf8Console();

// A Windows program with a window of its own (install.exe) starts without
// a console. This connects each standard stream that leads nowhere to the
// console of the process that started it, when that has one, so that text
// printed in a Command Prompt appears there; a stream redirected to a file
// or a pipe stays as it is. A no-op on Linux.
void AttachParentConsole();

// Opens a console window of the program's own for the standard streams
// that still lead nowhere (a text front end started by a double-click).
// False when no console could be opened. A no-op that succeeds on Linux.
bool OpenOwnConsole();

// For programs that write UTF-8 to std::cout and std::cerr (the tool wux;
// the setup program writes through StandardOutput and StandardError in
// text_output.h, which do this themselves): where one of them is a Windows
// console, its text goes there as UTF-16, so every name appears as written
// whatever the console's code page; files and pipes get the bytes
// unchanged. Call once, after the streams are connected. A no-op on Linux.
void UseUnicodeConsoleOutput();

}  // namespace wux
