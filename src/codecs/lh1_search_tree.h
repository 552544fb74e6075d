#pragma once
// The LZH adaptive encoder's text ring and match finder: 4096 binary search
// trees, one per hash of a position's first three bytes. Each node remembers
// how many leading bytes it shares with its parent, so a search starts
// comparing where two strings can first differ.

#include <cstdint>

#include "codecs/lh1_adaptive_tree.h"

namespace wux::codecs::lh1 {

class SearchTree {
public:
  static constexpr int kNone = kWindowSize;      // 4096: no node
  static constexpr int kMirror = kMaxMatch - 1;  // bytes mirrored after the ring

  SearchTree();

  // Inserts position r and finds the longest match (at least 3 bytes) among
  // the positions the search passes; on equal lengths the most recent wins.
  void InsertString(int r);
  void DeleteString(int p);

  // Stores a byte of the ring, keeping the mirror after it in step.
  void SetText(int p, uint8_t b) {
    text_[p] = b;
    if (p < kMirror) text_[p + kWindowSize] = b;
  }
  uint8_t Text(int p) const { return text_[p]; }

  int matchLength = 0;
  int matchPosition = 0;  // distance of the match minus one

private:
  static constexpr int kRootBase = kWindowSize + 1;  // 4097
  static constexpr int kTreeCount = 4096;

  int RootOf(int r) const {
    const int x = text_[r + 1] ^ text_[r + 2];
    const int h = x ^ (x >> 4);
    return kRootBase + text_[r] + 256 * (h & 15);
  }
  // Turns parent's link to old into a link to node.
  void Relink(int parent, int old, int node) {
    if (right_[parent] == old)
      right_[parent] = static_cast<uint16_t>(node);
    else
      left_[parent] = static_cast<uint16_t>(node);
  }
  void LinkSame(int n, int p, int q);
  void LinkNodeSame(int p, int q, int r);

  uint8_t text_[kWindowSize + kMaxMatch];
  uint16_t right_[kRootBase + kTreeCount];
  uint16_t left_[kWindowSize + 1];
  uint16_t parent_[kWindowSize + 2];
  uint8_t same_[kWindowSize + 2];
};

}  // namespace wux::codecs::lh1
