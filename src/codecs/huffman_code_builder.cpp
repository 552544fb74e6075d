#include "codecs/huffman_code_builder.h"

namespace wux::codecs {

using lh5::kMaxCodeLength;

void HuffmanCodeBuilder::DownHeap(int i, const uint16_t* freq) {
  // Moves down while a child has a smaller count; of two equal children the
  // left one is taken; stops above a child with an equal count.
  const int k = heap_[i];
  int j;
  while ((j = 2 * i) <= heapSize_) {
    if (j < heapSize_ && freq[heap_[j]] > freq[heap_[j + 1]]) ++j;
    if (freq[k] <= freq[heap_[j]]) break;
    heap_[i] = heap_[j];
    i = j;
  }
  heap_[i] = k;
}

int HuffmanCodeBuilder::MakeTree(int n, uint16_t* freq, uint8_t* lengths, uint16_t* codes) {
  n_ = n;
  heapSize_ = 0;
  heap_[1] = 0;
  for (int i = 0; i < n; ++i) {
    lengths[i] = 0;
    if (freq[i] != 0) heap_[++heapSize_] = i;
  }
  if (heapSize_ < 2) {
    codes[heap_[1]] = 0;
    return heap_[1];
  }
  for (int i = heapSize_ / 2; i >= 1; --i) DownHeap(i, freq);
  orderSize_ = 0;
  int next = n;
  int k;
  do {
    const int i = heap_[1];
    if (i < n) order_[orderSize_++] = i;
    heap_[1] = heap_[heapSize_--];
    DownHeap(1, freq);
    const int j = heap_[1];
    if (j < n) order_[orderSize_++] = j;
    k = next++;
    freq[k] = static_cast<uint16_t>(freq[i] + freq[j]);
    heap_[1] = k;
    DownHeap(1, freq);
    left_[k] = static_cast<uint16_t>(i);
    right_[k] = static_cast<uint16_t>(j);
  } while (heapSize_ > 1);
  MakeLengths(k, lengths);
  MakeCodes(n, lengths, codes);
  return k;
}

void HuffmanCodeBuilder::CountLeaves(int node, int depth) {
  if (node < n_) {
    ++depthCount_[depth < kMaxCodeLength ? depth : kMaxCodeLength];
  } else {
    CountLeaves(left_[node], depth + 1);
    CountLeaves(right_[node], depth + 1);
  }
}

void HuffmanCodeBuilder::MakeLengths(int root, uint8_t* lengths) {
  for (auto& c : depthCount_) c = 0;
  CountLeaves(root, 0);
  // Leaves deeper than 16 were counted at 16; move leaves down from shorter
  // lengths until the lengths fill the code space exactly.
  uint32_t excess = 0;
  for (int d = kMaxCodeLength; d > 0; --d) excess += static_cast<uint32_t>(depthCount_[d]) << (kMaxCodeLength - d);
  excess &= 0xFFFF;
  depthCount_[kMaxCodeLength] = static_cast<uint16_t>(depthCount_[kMaxCodeLength] - excess);
  for (; excess > 0; --excess) {
    for (int d = kMaxCodeLength - 1; d > 0; --d) {
      if (depthCount_[d] != 0) {
        --depthCount_[d];
        depthCount_[d + 1] = static_cast<uint16_t>(depthCount_[d + 1] + 2);
        break;
      }
    }
  }
  // The least frequent symbols (first in the order list) get the longest codes.
  int k = 0;
  for (int d = kMaxCodeLength; d > 0; --d)
    for (int c = depthCount_[d]; c > 0; --c) lengths[order_[k++]] = static_cast<uint8_t>(d);
}

void HuffmanCodeBuilder::MakeCodes(int n, const uint8_t* lengths, uint16_t* codes) {
  uint16_t count[kMaxCodeLength + 1] = {};
  for (int i = 0; i < n; ++i) ++count[lengths[i]];
  uint16_t start[kMaxCodeLength + 2];
  start[1] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len)
    start[len + 1] = static_cast<uint16_t>(start[len] + (count[len] << (kMaxCodeLength - len)));
  for (int i = 0; i < n; ++i) {
    const int len = lengths[i];
    if (len == 0) continue;
    codes[i] = start[len];
    start[len] = static_cast<uint16_t>(start[len] + (1u << (kMaxCodeLength - len)));
  }
}

}  // namespace wux::codecs
