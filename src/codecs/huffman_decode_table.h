#pragma once
// Canonical Huffman decoding for the LZH5 codes: a direct table on the first
// RootBits bits of a code and small second-level tables for longer codes
// (up to 16 bits). Code words are canonical: shorter codes first, and within
// one length rising with the symbol number.

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "codecs/codec_errors.h"

namespace wux::codecs {

// The symbols with a code word (a length of 1 to 16) in the order of their
// canonical code words: by length, then by symbol; returns how many there
// are. A set of lengths that is not a complete prefix code raises
// ELZHBadDecodeTable; one with no code word at all returns 0.
int SortByCodeWord(const uint8_t* lengths, int symbolCount, uint16_t* sorted);

// n (a power of two) copies of v.
inline void FillEntries(uint32_t* to, uint32_t v, uint32_t n) {
#ifdef __SSE2__
  if (n >= 4) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(v));
    for (uint32_t i = 0; i < n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), x);
    return;
  }
#endif
  for (uint32_t i = 0; i < n; ++i) to[i] = v;
}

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
  uint16_t sorted[MaxSymbols];
  const int symbols = SortByCodeWord(lengths, symbolCount, sorted);
  if (symbols == 0) {
    FillEntries(root_, kEmpty, 1u << RootBits);
    return;
  }
  // Each code word of L <= RootBits bits covers the next 2^(RootBits - L)
  // entries; the longer ones, 16 bits aligned, share a second-level table
  // per RootBits prefix.
  uint32_t at = 0;
  int i = 0;
  for (; i < symbols && lengths[sorted[i]] <= RootBits; ++i) {
    const int len = lengths[sorted[i]];
    FillEntries(root_ + at, static_cast<uint32_t>(sorted[i]) | (static_cast<uint32_t>(len) << 16),
                1u << (RootBits - len));
    at += 1u << (RootBits - len);
  }
  uint32_t code = at << kSubBits, subUsed = 0;
  for (; i < symbols; ++i) {
    const int len = lengths[sorted[i]];
    uint32_t& link = root_[code >> kSubBits];
    if ((code & kSubMask) == 0) {
      link = kSubtableFlag | subUsed;
      subUsed += 1u << kSubBits;
    }
    FillEntries(sub_ + (link & 0xFFFF) + (code & kSubMask),
                static_cast<uint32_t>(sorted[i]) | (static_cast<uint32_t>(len) << 16), 1u << (kMaxCodeLength - len));
    code += 1u << (kMaxCodeLength - len);
  }
}

}  // namespace wux::codecs
