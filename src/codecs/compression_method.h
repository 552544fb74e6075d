#pragma once
// The compression methods of the archive format; the ordinal is stored as one
// byte in entry headers.

#include <cstdint>

namespace wux {

enum class TCompressionMethod : uint8_t { coNone = 0, coRLE = 1, coLZH = 2, coCustom = 3, coLZH5 = 4 };

}  // namespace wux
