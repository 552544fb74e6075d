#pragma once
// The terminal the programs run in.

namespace wux {

// Whether the standard stream fd (0, 1 or 2) is a terminal or console.
bool IsTerminal(int fd);

// Makes the console exchange UTF-8 text with the program, as a Linux
// terminal does (a no-op on Linux).
void UseUtf8Console();

}  // namespace wux
