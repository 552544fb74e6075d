/*
 * Maintains an adaptive Huffman tree held in arrays kept sorted by count, and builds fixed tables
 * for a 64-value position code. A node whose child_ entry is kNodeCount or more is a leaf holding
 * kNodeCount plus its symbol. An internal node's children are child_[j] and child_[j]+1. Update
 * raises counts from a symbol's leaf upward, swapping nodes to keep freq_ sorted. It halves every
 * count through Rebuild when the root reaches kRebuildCount.
 */
#include "codecs/adaptive_tree.h"

#include <cstring>

namespace wux::codecs::lzh {

void AdaptiveTree::Init() {
  for (int s = 0; s < kSymbolCount; ++s) {
    freq_[s] = 1;
    child_[s] = static_cast<uint16_t>(kNodeCount + s);
    parent_[kNodeCount + s] = static_cast<uint16_t>(s);
  }
  // Each internal node j pairs the two next unpaired nodes i and i+1, building the tree bottom up.
  for (int i = 0, j = kSymbolCount; j < kNodeCount; i += 2, ++j) {
    freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    child_[j] = static_cast<uint16_t>(i);
    parent_[i] = parent_[i + 1] = static_cast<uint16_t>(j);
  }
  freq_[kNodeCount] = 0xFFFF;  // sentinel of the exchange scan
  // The 0 stored here ends Update's walk up the tree.
  parent_[kRoot] = 0;
}

void AdaptiveTree::Rebuild() {
  // Collect the leaves with halved counts, in node order.
  int j = 0;
  for (int i = 0; i < kNodeCount; ++i) {
    if (child_[i] >= kNodeCount) {
      // Halving rounds up, so no count drops to 0. For example, 5 becomes 3 and 1 stays 1.
      freq_[j] = static_cast<uint16_t>((freq_[i] + 1) / 2);
      child_[j] = child_[i];
      ++j;
    }
  }
  // Pair them up again, keeping the nodes sorted by count.
  for (int i = 0, node = kSymbolCount; node < kNodeCount; i += 2, ++node) {
    const uint16_t f = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
    // The scan runs down from the last filled node, so k lands after every node whose count is not
    // above f.
    int k = node - 1;
    while (f < freq_[k]) --k;
    ++k;
    std::memmove(freq_ + k + 1, freq_ + k, sizeof(uint16_t) * static_cast<size_t>(node - k));
    std::memmove(child_ + k + 1, child_ + k, sizeof(uint16_t) * static_cast<size_t>(node - k));
    freq_[k] = f;
    child_[k] = static_cast<uint16_t>(i);
  }
  // Parents are linked only after all the moves, because each memmove shifts node positions.
  for (int i = 0; i < kNodeCount; ++i) {
    const int k = child_[i];
    if (k >= kNodeCount)
      parent_[k] = static_cast<uint16_t>(i);
    else
      parent_[k] = parent_[k + 1] = static_cast<uint16_t>(i);
  }
}

void AdaptiveTree::Update(int symbol) {
  // Checking before the increment keeps the root's count from passing kRebuildCount.
  if (freq_[kRoot] == kRebuildCount) Rebuild();
  int c = parent_[kNodeCount + symbol];
  do {
    const uint16_t k = ++freq_[c];
    // When the raised count passes its neighbour, the node trades places with the last node whose
    // count is still below k. The 0xFFFF sentinel stops that scan. The two subtrees and their
    // parent links are exchanged.
    if (k > freq_[c + 1]) {
      // Move the node up past every node with a smaller count.
      int l = c + 2;
      while (k > freq_[l]) ++l;
      --l;
      freq_[c] = freq_[l];
      freq_[l] = k;
      const int i = child_[c];
      parent_[i] = static_cast<uint16_t>(l);
      // Only an internal node has a second child at i+1. A leaf's child_ is its symbol slot.
      if (i < kNodeCount) parent_[i + 1] = static_cast<uint16_t>(l);
      const int j = child_[l];
      child_[l] = static_cast<uint16_t>(i);
      parent_[j] = static_cast<uint16_t>(c);
      if (j < kNodeCount) parent_[j + 1] = static_cast<uint16_t>(c);
      child_[c] = static_cast<uint16_t>(j);
      c = l;
    }
    // After a swap c is l, so the walk goes on from the node's new parent.
    c = parent_[c];
  } while (c != 0);
}

namespace {

// Codes are handed out in increasing order, left-aligned in 8 bits. Every 8-bit pattern starting
// with a code maps to its value and length. The lengths fill all 256 patterns: v 0 (length 3)
// covers 0 to 31, and v 1 (length 4) covers 32 to 47.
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
  // The static is built once, on first use.
  static const PositionCode tables = MakePositionCode();
  return tables;
}

}  // namespace wux::codecs::lzh
