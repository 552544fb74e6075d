#include "codecs/lh1_adaptive_tree.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wux::codecs::lh1 {

void AdaptiveTree::Init() {
  for (int s = 0; s < kSymbolCount; ++s) {
    freq_[s] = 1;
    child_[s] = static_cast<uint16_t>(kNodeCount + s);
    parent_[kNodeCount + s] = static_cast<uint16_t>(s);
  }
  for (int i = 0, j = kSymbolCount; j < kNodeCount; i += 2, ++j) {
    freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    child_[j] = static_cast<uint16_t>(i);
    parent_[i] = parent_[i + 1] = static_cast<uint16_t>(j);
  }
  for (int i = kNodeCount; i < kFreqSize; ++i) freq_[i] = 0xFFFF;  // sentinel of the exchange scan
  parent_[kRoot] = 0;
}

void AdaptiveTree::Rebuild() {
  // Collect the leaves with halved counts, in node order.
  int j = 0;
  for (int i = 0; i < kNodeCount; ++i) {
    if (child_[i] >= kNodeCount) {
      freq_[j] = static_cast<uint16_t>((freq_[i] + 1) / 2);
      child_[j] = child_[i];
      ++j;
    }
  }
  // Pair them up again, keeping the nodes sorted by count.
  for (int i = 0, node = kSymbolCount; node < kNodeCount; i += 2, ++node) {
    const uint16_t f = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    int k = node - 1;
    while (f < freq_[k]) --k;
    ++k;
    std::memmove(freq_ + k + 1, freq_ + k, sizeof(uint16_t) * static_cast<size_t>(node - k));
    std::memmove(child_ + k + 1, child_ + k, sizeof(uint16_t) * static_cast<size_t>(node - k));
    freq_[k] = f;
    child_[k] = static_cast<uint16_t>(i);
  }
  for (int i = 0; i < kNodeCount; ++i) {
    const int k = child_[i];
    if (k >= kNodeCount)
      parent_[k] = static_cast<uint16_t>(i);
    else
      parent_[k] = parent_[k + 1] = static_cast<uint16_t>(i);
  }
}

void AdaptiveTree::Update(int symbol) {
  if (freq_[kRoot] == kRebuildCount) Rebuild();
  int c = parent_[kNodeCount + symbol];
  do {
    const uint16_t k = ++freq_[c];
    if (k > freq_[c + 1]) {
      // Move the node up past every node with a smaller count.
      const int l = FirstNotBelow(c + 2, k) - 1;
      freq_[c] = freq_[l];
      freq_[l] = k;
      const int i = child_[c];
      parent_[i] = static_cast<uint16_t>(l);
      if (i < kNodeCount) parent_[i + 1] = static_cast<uint16_t>(l);
      const int j = child_[l];
      child_[l] = static_cast<uint16_t>(i);
      parent_[j] = static_cast<uint16_t>(c);
      if (j < kNodeCount) parent_[j + 1] = static_cast<uint16_t>(c);
      child_[c] = static_cast<uint16_t>(j);
      c = l;
    }
    c = parent_[c];
  } while (c != 0);
}

int AdaptiveTree::FirstNotBelow(int from, uint16_t k) const {
#ifdef __SSE2__
  // Eight counts at a time: k - count saturates to 0 where count >= k.
  const __m128i key = _mm_set1_epi16(static_cast<short>(k));
  const __m128i zero = _mm_setzero_si128();
  for (int l = from;; l += 8) {
    const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(freq_ + l));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(key, counts), zero));
    if (mask != 0) return l + std::countr_zero(static_cast<unsigned>(mask)) / 2;
  }
#else
  int l = from;
  while (k > freq_[l]) ++l;
  return l;
#endif
}

namespace {

PositionCode MakePositionCode() {
  PositionCode t{};
  int v = 0;
  unsigned code = 0;  // left-aligned in 8 bits
  // Code lengths 3, 4 (x3), 5 (x8), 6 (x12), 7 (x24), 8 (x16), in order of v.
  const int lengthCounts[][2] = {{3, 1}, {4, 3}, {5, 8}, {6, 12}, {7, 24}, {8, 16}};
  for (const auto& [length, count] : lengthCounts) {
    for (int n = 0; n < count; ++n, ++v) {
      t.length[v] = static_cast<uint8_t>(length);
      t.code[v] = static_cast<uint8_t>(code);
      for (unsigned b = code; b < code + (1u << (8 - length)); ++b) {
        t.decodeValue[b] = static_cast<uint8_t>(v);
        t.decodeLength[b] = static_cast<uint8_t>(length);
      }
      code += 1u << (8 - length);
    }
  }
  return t;
}

}  // namespace

const PositionCode& PositionCodeTables() {
  static const PositionCode tables = MakePositionCode();
  return tables;
}

}  // namespace wux::codecs::lh1
