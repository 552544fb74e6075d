#pragma once
// Constants of the LZH5 bit stream (LHA's -lh5- layout).

#include <cstdint>

namespace wux::codecs::lh5 {

inline constexpr int kDictSize = 8192;  // window
inline constexpr int kMaxMatch = 256;
inline constexpr int kMinMatch = 3;
inline constexpr int kCharCount = 510;         // 256 literals + lengths 3..256
inline constexpr int kLengthSymbolBase = 253;  // length = symbol - 253
inline constexpr int kPositionCount = 14;      // position symbols 0..13
inline constexpr int kLengthCodeCount = 19;    // code-length code symbols
inline constexpr int kCharCountBits = 9;
inline constexpr int kPositionCountBits = 4;
inline constexpr int kLengthCountBits = 5;
inline constexpr int kSpecialIndex = 3;  // a 2-bit zero run follows the third code length
inline constexpr int kMaxCodeLength = 16;
inline constexpr int kAuxLengthEntries = 129;
inline constexpr uint8_t kWindowFill = 0x20;

}  // namespace wux::codecs::lh5
