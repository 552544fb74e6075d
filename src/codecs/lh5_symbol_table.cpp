#include "codecs/lh5_symbol_table.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wux::codecs::lh5 {
namespace {

using namespace entry;

// Where the follow table of code length L starts: 4096 entries for L = 0,
// 2048 for L = 1, ... one for L = 12.
constexpr int FollowStart(int length) {
  return (2 << SymbolTable::kRootBits) - (2 << (SymbolTable::kRootBits - length));
}

// The entry of a symbol with a code word of codeLength bits.
uint32_t SingleEntry(int symbol, int codeLength) {
  const auto bits = static_cast<uint32_t>(codeLength) | (static_cast<uint32_t>(codeLength) << kFirstBitsShift);
  if (symbol < 256) return bits | (static_cast<uint32_t>(symbol) << kValueShift);
  const uint32_t matchLength = static_cast<uint32_t>(symbol) - kLengthSymbolBase;
  return kMatch | kOpen | (matchLength > 32 ? kLongMatch : 0) | bits | ((matchLength - kMinMatch) << kValueShift);
}

// to[i] = v + from[i] for n (a power of two) entries.
void AddTo(uint32_t* to, uint32_t v, const uint32_t* from, uint32_t n) {
#ifdef __SSE2__
  if (n >= 4) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(v));
    for (uint32_t i = 0; i < n; i += 4) {
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_add_epi32(x, f));
    }
    return;
  }
#endif
  for (uint32_t i = 0; i < n; ++i) to[i] = v + from[i];
}

}  // namespace

void SymbolTable::Bad() { throw ELZHBadDecodeTable(kBadDecodeTableMessage); }

void SymbolTable::Build(const uint8_t* lengths) {
  uint16_t sorted[kCharCount];
  const int symbols = SortByCodeWord(lengths, kCharCount, sorted);
  matchRunCount_ = 0;
  if (symbols == 0) {
    FillEntries(root_, kMatch | kOpen | kEmpty, 1u << kRootBits);
    return;
  }
  // Each code word of L <= 12 bits covers the next 2^(12 - L) root entries.
  uint32_t at = 0;
  int i = 0;
  for (; i < symbols && lengths[sorted[i]] <= kRootBits; ++i) {
    const int len = lengths[sorted[i]];
    FillEntries(root_ + at, SingleEntry(sorted[i], len), 1u << (kRootBits - len));
    if (sorted[i] >= 256 && len < kRootBits) matchRuns_[matchRunCount_++] = static_cast<uint16_t>(at);
    at += 1u << (kRootBits - len);
  }
  // The longer code words, 16 bits aligned: one second-level table for
  // each 12-bit prefix they share.
  uint32_t code = at << kSubBits, subUsed = 0;
  for (; i < symbols; ++i) {
    const int len = lengths[sorted[i]];
    uint32_t& link = root_[code >> kSubBits];
    if ((code & kSubMask) == 0) {
      link = kMatch | kOpen | kLink | subUsed;
      subUsed += 1u << kSubBits;
    }
    FillEntries(sub_ + (link & 0xFFFF) + (code & kSubMask), SingleEntry(sorted[i], len), 1u << (kMaxCodeLength - len));
    code += 1u << (kMaxCodeLength - len);
  }
}

void SymbolTable::SetSingle(int symbol) {
  FillEntries(root_, SingleEntry(symbol, 0), 1u << kRootBits);
  matchRunCount_ = 0;
  if (symbol >= 256) matchRuns_[matchRunCount_++] = 0;
}

void SymbolTable::Combine(const PositionTable& positions) {
  // What may follow a match length's code word of each length present: the
  // position symbol, where the remaining bits spell it out whole.
  uint32_t lengthsDone = 0;
  for (int k = 0; k < matchRunCount_; ++k) {
    const int len = FirstBits(root_[matchRuns_[k]]);
    if (lengthsDone & (1u << len)) continue;
    lengthsDone |= 1u << len;
    const int room = kRootBits - len;
    uint32_t* const follow = follow_ + FollowStart(len);
    for (uint32_t r = 0; r < (1u << room); ++r) {
      // The bits after the code word, at the top of the table's bits.
      const uint32_t p = positions.RootEntry((r << len) >> (kRootBits - PositionTable::kRootBits));
      const int bits = PositionTable::EntryLength(p);
      const uint32_t j = PositionTable::EntrySymbol(p);
      follow[r] = PositionTable::IsLink(p) || bits > room
                      ? kOpen
                      : (j <= 4 ? kNearMatch : 0) | (j << kSecondShift) | static_cast<uint32_t>(bits);
    }
  }
  for (int k = 0; k < matchRunCount_; ++k) {
    uint32_t* const run = root_ + matchRuns_[k];
    const uint32_t e = run[0];
    const int len = FirstBits(e);
    AddTo(run, (e & ~(kOpen | (15u << kSecondShift) | kBitsMask)) | static_cast<uint32_t>(len),
          follow_ + FollowStart(len), 1u << (kRootBits - len));
  }
}

}  // namespace wux::codecs::lh5
