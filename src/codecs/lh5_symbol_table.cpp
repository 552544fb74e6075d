#include "codecs/lh5_symbol_table.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wux::codecs::lh5 {
namespace {

using namespace entry;

// Where the follow table of code length L starts: 4096 entries for L = 0,
// 2048 for L = 1, ... one for L = 12.
constexpr int FollowStart(int length) { return (2 << SymbolTable::kRootBits) - (2 << (SymbolTable::kRootBits - length)); }

uint32_t SingleEntry(int symbol, int length) {
  const auto bits = static_cast<uint32_t>(length) | (static_cast<uint32_t>(length) << kFirstBitsShift);
  if (symbol < 256) return bits | (static_cast<uint32_t>(symbol) << kValueShift);
  return kMatch | bits | (static_cast<uint32_t>(symbol - 256) << kValueShift);
}

// n (a power of two) copies of v.
void Fill(uint32_t* to, uint32_t v, uint32_t n) {
#ifdef __SSE2__
  if (n >= 4) {
    const __m128i x = _mm_set1_epi32(static_cast<int>(v));
    for (uint32_t i = 0; i < n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), x);
    return;
  }
#endif
  for (uint32_t i = 0; i < n; ++i) to[i] = v;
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
  uint32_t count[kMaxCodeLength + 1] = {};
  for (int s = 0; s < kCharCount; ++s) ++count[lengths[s]];
  uint32_t total = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) total += count[len] << (kMaxCodeLength - len);
  matchLengths_ = 0;
  if (total == 0) {
    Fill(root_, kMatch | kEmpty, 1u << kRootBits);
    return;
  }
  // Exactly the whole code space: a sum above it is an over-full code whose
  // words would overlap.
  if (total != 1u << kMaxCodeLength) Bad();

  // The symbols in the order of their code words: by length, then by
  // symbol. Each code word of L <= 12 bits then covers the next 2^(12 - L)
  // root entries.
  uint32_t next[kMaxCodeLength + 1];
  next[1] = 0;
  for (int len = 1; len < kMaxCodeLength; ++len) next[len + 1] = next[len] + count[len];
  uint16_t sorted[kCharCount];
  for (int s = 0; s < kCharCount; ++s)
    if (lengths[s] != 0) sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);
  const uint32_t symbols = next[kMaxCodeLength];

  uint32_t at = 0, i = 0;
  for (; i < symbols && lengths[sorted[i]] <= kRootBits; ++i) {
    const int len = lengths[sorted[i]];
    Fill(root_ + at, SingleEntry(sorted[i], len), 1u << (kRootBits - len));
    at += 1u << (kRootBits - len);
    if (sorted[i] >= 256) matchLengths_ |= 1u << len;
  }
  // The longer code words, 16 bits aligned: one second-level table for
  // each 12-bit prefix they share.
  uint32_t code = at << kSubBits, subUsed = 0;
  for (; i < symbols; ++i) {
    const int len = lengths[sorted[i]];
    uint32_t& link = root_[code >> kSubBits];
    if ((code & kSubMask) == 0) {
      link = kMatch | kLink | subUsed;
      subUsed += 1u << kSubBits;
    }
    Fill(sub_ + (link & 0xFFFF) + (code & kSubMask), SingleEntry(sorted[i], len), 1u << (kMaxCodeLength - len));
    code += 1u << (kMaxCodeLength - len);
  }
}

void SymbolTable::SetSingle(int symbol) {
  Fill(root_, SingleEntry(symbol, 0), 1u << kRootBits);
  matchLengths_ = symbol >= 256 ? 1 : 0;
}

void SymbolTable::Combine(const PositionTable& positions) {
  if (matchLengths_ == 0) return;
  // What may follow a match length's code word of each length present: the
  // position symbol, where the remaining bits spell it out whole.
  for (int len = 0; len < kRootBits; ++len) {
    if (!(matchLengths_ & (1u << len))) continue;
    const int room = kRootBits - len;
    uint32_t* const follow = follow_ + FollowStart(len);
    for (uint32_t r = 0; r < (1u << room); ++r) {
      // The bits after the code word, at the top of the table's bits.
      const uint32_t p = positions.RootEntry((r << len) >> (kRootBits - PositionTable::kRootBits));
      const int bits = PositionTable::EntryLength(p);
      follow[r] = PositionTable::IsLink(p) || bits > room
                      ? 0
                      : kPosition | (PositionTable::EntrySymbol(p) << kSecondShift) | static_cast<uint32_t>(bits);
    }
  }
  for (uint32_t i = 0; i < (1u << kRootBits);) {
    const uint32_t e = root_[i];
    const int len = FirstBits(e);
    const uint32_t run = (e & kSpecial) ? 1 : 1u << (kRootBits - len);
    if ((e & kMatch) && !(e & kSpecial) && len < kRootBits)
      AddTo(root_ + i, (e & ~(kPosition | (15u << kSecondShift) | kBitsMask)) | static_cast<uint32_t>(len),
            follow_ + FollowStart(len), run);
    i += run;
  }
}

}  // namespace wux::codecs::lh5
