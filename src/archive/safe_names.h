#pragma once
// Stored names that must not be written below an output folder as they
// stand: rooted names, drives, parent folders, device names and names with
// control characters.

#include <string>

namespace wux {

// Empty when the stored name stays inside whatever folder it is put under;
// otherwise why it does not.
std::string UnsafeNameReason(const std::string& storedName);

}  // namespace wux
