#include "codecs/lh1_adaptive_tree.h"

#include <bit>
#include <cstring>
#include <initializer_list>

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
  RefreshAllTwoLevels();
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
  RefreshAllTwoLevels();
}

void AdaptiveTree::RefreshAllTwoLevels() {
  for (size_t x = 0; x < kNodeCount; ++x) SetOwnTwoLevels(x);
}

void AdaptiveTree::SetOwnTwoLevels(size_t x) {
  // Selects rather than a branch: leaves and inner nodes come mixed.
  const size_t v = child_[x];
  const bool leaf = v >= kNodeCount;
  const size_t pair = leaf ? 0 : v;
  const auto oneLevel = static_cast<uint16_t>(v - kNodeCount + kOneLevelLeaf);
  twoLevels_[2 * x] = leaf ? oneLevel : child_[pair];
  twoLevels_[2 * x + 1] = leaf ? oneLevel : child_[pair + 1];
}

size_t AdaptiveTree::MoveUp(size_t c, uint16_t k) {
  // Node c, whose count has just become k, trades places with the last node
  // whose count is below k: the nodes keep their places, their subtrees move.
  const size_t l = FirstNotBelow(c + 2, k) - 1;
  freq_[c] = freq_[l];
  freq_[l] = k;
  const size_t i = child_[c];
  const size_t j = child_[l];
  child_[l] = static_cast<uint16_t>(i);
  child_[c] = static_cast<uint16_t>(j);
  // A leaf has one parent entry, a pair two; the second store of a leaf
  // goes to a spare entry.
  parent_[i] = static_cast<uint16_t>(l);
  parent_[i < kNodeCount ? i + 1 : kSpareParent] = static_cast<uint16_t>(l);
  parent_[j] = static_cast<uint16_t>(c);
  parent_[j < kNodeCount ? j + 1 : kSpareParent] = static_cast<uint16_t>(c);
  // The steps of c and l, and their parents' steps that end on them.
  for (const size_t n : {c, l}) {
    SetOwnTwoLevels(n);
    twoLevels_[2 * size_t{parent_[n]} + (n & 1)] = child_[n];
  }
  return l;
}

size_t AdaptiveTree::FirstNotBelow(size_t from, uint16_t k) const {
#ifdef __SSE2__
  // Eight counts at a time: k - count saturates to 0 where count >= k.
  const __m128i key = _mm_set1_epi16(static_cast<short>(k));
  const __m128i zero = _mm_setzero_si128();
  for (size_t l = from;; l += 8) {
    const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(freq_ + l));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(key, counts), zero));
    if (mask != 0) return l + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)) / 2);
  }
#else
  size_t l = from;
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
