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
// terminal does (a no-op on Linux).
void UseUtf8Console();

}  // namespace wux
