#pragma once
// The character/length code of an LZH5 block as the decoder's inner loop
// reads it. One lookup of the next 12 bits gives a literal, or a match
// length and, where its code word leaves room for the whole code word of
// the position that follows, the match's position symbol too. Code words
// longer than 12 bits go through small second-level tables.

#include <cstdint>

#include "codecs/huffman_decode_table.h"
#include "codecs/lh5_format.h"

namespace wux::codecs::lh5 {

// An entry, 32 bits.
namespace entry {
inline constexpr uint32_t kBitsMask = 63;         // bits 0-5: bits the whole entry takes
inline constexpr int kFirstBitsShift = 6;         // bits 6-10: bits of the first symbol alone
inline constexpr int kValueShift = 11;            // bits 11-18: the literal, or the match length - 3
inline constexpr int kSecondShift = 19;           // bits 19-22: the position symbol
inline constexpr uint32_t kLongMatch = 1u << 26;  // a match longer than 32 bytes
inline constexpr uint32_t kNearMatch = 1u << 27;  // a match up to 16 bytes back
inline constexpr uint32_t kOpen = 1u << 28;       // a match without its position symbol, a link, or empty
inline constexpr uint32_t kLink = 1u << 29;       // the 12 bits begin longer code words
inline constexpr uint32_t kEmpty = 1u << 30;      // the code has no symbols
inline constexpr uint32_t kMatch = 1u << 31;      // a match (or a link, or empty)
inline constexpr uint32_t kSpecial = kLink | kEmpty;

inline int Bits(uint32_t e) { return static_cast<int>(e & kBitsMask); }
inline int FirstBits(uint32_t e) { return static_cast<int>((e >> kFirstBitsShift) & 31); }
inline int Value(uint32_t e) { return static_cast<int>((e >> kValueShift) & 0xFF); }
inline int Position(uint32_t e) { return static_cast<int>((e >> kSecondShift) & 15); }
// The character/length symbol (0 to 509) of the entry's first symbol.
inline int Symbol(uint32_t e) { return Value(e) + ((e & kMatch) ? 256 : 0); }
}  // namespace entry

// The position code: 14 symbols, up to 16 bits.
using PositionTable = HuffmanDecodeTable<10, kPositionCount>;

class SymbolTable {
public:
  static constexpr int kRootBits = 12;

  // The code of the given lengths of the 510 symbols. A set of lengths that
  // is not a complete prefix code raises ELZHBadDecodeTable; lengths that
  // are all 0 give an empty code, which raises only when it is used.
  void Build(const uint8_t* lengths);
  // The code of the one symbol whose code word is empty.
  void SetSingle(int symbol);
  // Once the block's position code is known: fills in the position symbol
  // of the match lengths wherever their code word leaves room.
  void Combine(const PositionTable& positions);

  // The entry for the next 12 bits (the top of the register); a link or an
  // empty entry has the kSpecial bits set.
  uint32_t Root(uint64_t bits) const { return root_[bits >> (64 - kRootBits)]; }
  // The entry of a code word longer than 12 bits (entry: a link from Root),
  // a single symbol; raises ELZHBadDecodeTable for an empty code.
  uint32_t Resolve(uint32_t e, uint64_t bits) const {
    if (e & entry::kEmpty) Bad();
    return sub_[(e & 0xFFFF) + ((bits >> (64 - kMaxCodeLength)) & kSubMask)];
  }
  // The entry of one symbol, links resolved.
  uint32_t Lookup(uint64_t bits) const {
    const uint32_t e = Root(bits);
    return (e & entry::kSpecial) ? Resolve(e, bits) : e;
  }

private:
  static constexpr int kSubBits = kMaxCodeLength - kRootBits;
  static constexpr uint32_t kSubMask = (1u << kSubBits) - 1;
  [[noreturn]] static void Bad();

  uint32_t root_[1 << kRootBits];
  uint32_t sub_[kCharCount << kSubBits];
  // Where the root entries of each match length with a code word of up to
  // 11 bits begin.
  uint16_t matchRuns_[kCharCount - 256];
  int matchRunCount_ = 0;
  // Per code length L: what the 12 - L bits after a match length's code
  // word of length L add to its entry: the position symbol where they hold
  // it whole, else the kOpen bit.
  uint32_t follow_[2 << kRootBits];
};

}  // namespace wux::codecs::lh5
