#pragma once
// Builds the LZH5 encoder's Huffman codes from symbol counts: a heap-built
// tree, lengths limited to 16 bits, and canonical left-aligned code words.

#include <cstdint>

#include "codecs/lh5_format.h"

namespace wux::codecs {

class HuffmanCodeBuilder {
public:
  // freq has room for 2n - 1 entries (the tree's nodes follow the symbols).
  // Fills lengths[0..n) and codes; returns the root: a node number (n or
  // more), or the only symbol (0 when none occurs), whose length stays 0.
  int MakeTree(int n, uint16_t* freq, uint8_t* lengths, uint16_t* codes);

private:
  static constexpr int kMaxSymbols = lh5::kCharCount;

  void DownHeap(int i, const uint16_t* freq);
  void CountLeaves(int node, int depth);
  void MakeLengths(int root, uint8_t* lengths);
  static void MakeCodes(int n, const uint8_t* lengths, uint16_t* codes);

  int n_ = 0;
  int heapSize_ = 0;
  int heap_[kMaxSymbols + 1];
  int order_[kMaxSymbols];
  int orderSize_ = 0;
  uint16_t left_[2 * kMaxSymbols - 1];
  uint16_t right_[2 * kMaxSymbols - 1];
  uint16_t depthCount_[lh5::kMaxCodeLength + 1];
};

}  // namespace wux::codecs
