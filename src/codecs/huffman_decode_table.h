#pragma once
// Canonical Huffman decoding for the LZH5 codes: a direct table on the first
// RootBits bits of a code and small second-level tables for longer codes
// (up to 16 bits). Code words are canonical: shorter codes first, and within
// one length rising with the symbol number.

#include <cstdint>

#include "codecs/codec_errors.h"

namespace wux::codecs {

template <int RootBits, int MaxSymbols>
class HuffmanDecodeTable {
public:
  static constexpr int kMaxCodeLength = 16;
  static constexpr int kRootBits = RootBits;

  // Builds the table from the code lengths of the first symbolCount symbols.
  // A set of lengths that is not a complete prefix code raises
  // ELZHBadDecodeTable; lengths that are all 0 give an empty code, which
  // raises only when a symbol is decoded with it.
  void Build(const uint8_t* lengths, int symbolCount);
  // A code of the one symbol s whose code word is empty.
  void SetSingle(int symbol) {
    for (auto& e : root_) e = static_cast<uint32_t>(symbol);
  }

  // Decodes one symbol from the top 16 bits of peek16 and returns it; the
  // code's length goes to length.
  uint32_t Decode(uint32_t peek16, int& length) const {
    const uint32_t e = Lookup(uint64_t{peek16} << 48);
    length = static_cast<int>(e >> 16);
    return e & 0xFFFF;
  }
  // The entry of the code at the top of a 64-bit register: the symbol in the
  // low 16 bits, the code's length above them.
  uint32_t Lookup(uint64_t bits) const {
    uint32_t e = root_[bits >> (64 - RootBits)];
    if (e & kSubtableFlag) [[unlikely]] {
      if (e == kEmpty) throw ELZHBadDecodeTable(kBadDecodeTableMessage);
      e = sub_[(e & 0xFFFF) + ((bits >> 48) & kSubMask)];
    }
    return e;
  }

  // The direct entry of the RootBits bits index: a symbol (EntrySymbol,
  // EntryLength) or a link to longer code words (IsLink).
  uint32_t RootEntry(uint32_t index) const { return root_[index]; }
  static bool IsLink(uint32_t e) { return (e & kSubtableFlag) != 0; }
  static uint32_t EntrySymbol(uint32_t e) { return e & 0xFFFF; }
  static int EntryLength(uint32_t e) { return static_cast<int>((e >> 16) & 0x7FFF); }

private:
  static constexpr int kSubBits = kMaxCodeLength - RootBits;
  static constexpr uint32_t kSubMask = (1u << kSubBits) - 1;
  static constexpr uint32_t kSubtableFlag = 0x80000000u;
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

  uint32_t root_[1 << RootBits];
  uint32_t sub_[MaxSymbols << kSubBits];
};

template <int RootBits, int MaxSymbols>
void HuffmanDecodeTable<RootBits, MaxSymbols>::Build(const uint8_t* lengths, int symbolCount) {
  uint32_t count[kMaxCodeLength + 1] = {};
  for (int s = 0; s < symbolCount; ++s) ++count[lengths[s]];
  uint32_t total = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) total += count[len] << (kMaxCodeLength - len);
  for (auto& e : root_) e = kEmpty;
  if (total == 0) return;
  // Exactly the whole code space: a sum above it is an over-full code whose
  // words would overlap.
  if (total != 1u << kMaxCodeLength) throw ELZHBadDecodeTable(kBadDecodeTableMessage);

  uint32_t start[kMaxCodeLength + 2];
  start[1] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) start[len + 1] = start[len] + (count[len] << (kMaxCodeLength - len));
  uint32_t subUsed = 0;
  for (int s = 0; s < symbolCount; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    const uint32_t code = start[len];
    start[len] += 1u << (kMaxCodeLength - len);
    const uint32_t entry = static_cast<uint32_t>(s) | (static_cast<uint32_t>(len) << 16);
    if (len <= RootBits) {
      const uint32_t first = code >> kSubBits;
      for (uint32_t i = 0; i < (1u << (RootBits - len)); ++i) root_[first + i] = entry;
    } else {
      uint32_t& link = root_[code >> kSubBits];
      if (link == kEmpty) {  // the first long code under this prefix
        link = kSubtableFlag | subUsed;
        subUsed += 1u << kSubBits;
      }
      const uint32_t base = link & 0xFFFF;
      const uint32_t first = code & kSubMask;
      for (uint32_t i = 0; i < (1u << (kMaxCodeLength - len)); ++i) sub_[base + first + i] = entry;
    }
  }
}

}  // namespace wux::codecs
