#pragma once
// The adaptive Huffman tree of the LZH adaptive method (LHA's -lh1-) and its
// fixed position code. Encoder and decoder update the tree once per symbol in
// the same way, which keeps them in step.

#include <cstddef>
#include <cstdint>

namespace wux::codecs::lh1 {

inline constexpr int kWindowSize = 4096;
inline constexpr int kMaxMatch = 60;
inline constexpr int kMinMatch = 3;
inline constexpr int kLengthSymbolBase = 253;                         // length = symbol - 253
inline constexpr int kSymbolCount = 256 + kMaxMatch - kMinMatch + 1;  // 314
inline constexpr int kNodeCount = 2 * kSymbolCount - 1;               // 627
inline constexpr int kRoot = kNodeCount - 1;                          // 626
inline constexpr uint16_t kRebuildCount = 0x8000;
inline constexpr int kOneLevelLeaf = kNodeCount + kSymbolCount;  // 941
inline constexpr int kStartPosition = kWindowSize - kMaxMatch;   // 4036
inline constexpr uint8_t kWindowFill = 0x20;

class AdaptiveTree {
public:
  AdaptiveTree() { Init(); }

  // Every symbol with count 1; the tree balanced over them.
  void Init();
  // Counts one more occurrence of symbol, rebuilding first when the root's
  // count has reached 0x8000.
  void Update(int symbol) {
    if (freq_[kRoot] == kRebuildCount) Rebuild();
    // size_t node numbers keep the climb one load per level, with no
    // widening between the loads. The root's parent is 0.
    size_t c = parent_[kNodeCount + symbol];
    do {
      const uint16_t k = ++freq_[c];
      if (k > freq_[c + 1]) c = MoveUp(c, k);
      c = parent_[c];
    } while (c != 0);
  }

  // For internal node n: the node number of its pair of children (c, c + 1),
  // always even; for a leaf: kNodeCount + its symbol.
  const uint16_t* Child() const { return child_; }
  // Two levels of the walk in one step. From the pair (c, c + 1), the next
  // two bits b0 b1 lead to TwoLevels()[2 * c + 2 * b0 + b1]: the value
  // Child() holds for node child[c + b0] + b1; or, where node c + b0 is a
  // leaf already, kOneLevelLeaf + its symbol (only b0 was used).
  const uint16_t* TwoLevels() const { return twoLevels_; }
  // The node at which symbol s stands as a leaf.
  int LeafOf(int symbol) const { return parent_[kNodeCount + symbol]; }
  int Parent(int node) const { return parent_[node]; }

private:
  void Rebuild();
  void RefreshAllTwoLevels();
  // Node x's own two-level steps from child_.
  void SetOwnTwoLevels(size_t x);
  // Moves node c, whose count has just become k, up to its place in count
  // order; returns that place.
  size_t MoveUp(size_t c, uint16_t k);

  // Node counts, the sentinel 0xFFFF at kNodeCount, and more 0xFFFF up to a
  // whole number of 8-count groups for the vector scan.
  static constexpr int kFreqSize = (kNodeCount + 1 + 7) / 8 * 8 + 8;
  // The first node from `from` on whose count is k or more (the sentinel
  // stops the scan).
  size_t FirstNotBelow(size_t from, uint16_t k) const;

  uint16_t freq_[kFreqSize];
  uint16_t child_[kNodeCount];
  static constexpr size_t kSpareParent = kNodeCount + kSymbolCount;
  uint16_t parent_[kSpareParent + 1];
  uint16_t twoLevels_[2 * kNodeCount];
};

// The fixed prefix code of the upper 6 bits of a match position.
struct PositionCode {
  uint8_t length[64];         // code length of v
  uint8_t code[64];           // code word of v, left-aligned in 8 bits
  uint8_t decodeValue[256];   // the v whose code word the byte b begins with
  uint8_t decodeLength[256];  // that code word's length
};
const PositionCode& PositionCodeTables();

}  // namespace wux::codecs::lh1
