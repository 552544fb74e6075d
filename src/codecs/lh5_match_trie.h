#pragma once
// The LZH5 encoder's text window and match finder: a trie over the last 8192
// positions whose children are kept in hash chains. Inserting a position
// yields the longest match among the previous ones.

#include <cstdint>

#include "codecs/codec_io.h"
#include "codecs/lh5_format.h"

namespace wux::codecs {

class Lzh5MatchTrie {
public:
  explicit Lzh5MatchTrie(CodecIo& io) : io_(io) {}

  // Empties the trie, reads the first 8192 input bytes and inserts the first
  // position. Returns false for an empty input.
  bool Start();
  // Advances to the next position, moving the text and reading more input
  // when the position reaches the end of the buffer.
  void NextMatch() {
    --remainder;
    if (++pos_ == 2 * kDict) MoveText();
    // The parent of the next leaf to go is wanted after this step, and the
    // chain of this position's first two bytes while the leaf goes.
    __builtin_prefetch(&node_[node_[pos_ + 1].parent]);
    __builtin_prefetch(&next_[Head(kRootBase + text_[pos_], text_[pos_ + 1])]);
    DeletePosition();
    InsertPosition();
  }

  int Pos() const { return pos_; }
  uint8_t Text(int p) const { return text_[p]; }

  int matchLen = 0;   // longest match at the position inserted last
  int matchPos = 0;   // where it starts (may lie 8192 below the buffer after a move)
  int remainder = 0;  // input bytes from Pos on not yet coded

private:
  static constexpr int kDict = lh5::kDictSize;
  static constexpr int kTextStart = kDict + lh5::kMaxMatch;  // 8448
  static constexpr int kTextSize = 2 * kDict + lh5::kMaxMatch + 1;
  static constexpr int kRootBase = kDict;      // root of byte b: 8192 + b
  static constexpr int kHashBase = 2 * kDict;  // chain heads from 16384
  static constexpr int kHashBits = 15;
  static constexpr int kLinkCount = 2 * kDict + 1;
  static constexpr int kNextCount = kHashBase + (1 << kHashBits);
  static_assert(kNextCount <= 65536, "chain links are 16-bit");
  static constexpr uint16_t kPending = 0x8000;  // position still to be passed up

  // The chain that holds q's child whose edge starts with byte c. Which
  // chain a child is kept in changes nothing but the length of the walks.
  static int Head(int q, int c) {
    const uint32_t h = ((static_cast<uint32_t>(q) << 8) | static_cast<uint32_t>(c)) * 0x9E3779B1u;
    return kHashBase + static_cast<int>(h >> (32 - kHashBits));
  }
  // Moves the text down by 8192 bytes and reads up to 8192 more.
  void MoveText();
  int ChildOf(int q, int c);
  void MakeChild(int q, int c, int r);
  void SplitNode(int old);
  void InsertPosition();
  // Takes the leaf at Pos out of the trie, if it is in it.
  void DeletePosition() {
    if (node_[pos_].parent != 0) DeleteLeaf();
  }
  void DeleteLeaf();
  void Unlink(int r);
  // r takes old's place in old's hash chain.
  void Replace(int old, int r);

  CodecIo& io_;
  int pos_ = 0;
  int freeNode_ = 1;
  // What the walks up and down the trie read of one entry, in 8 bytes.
  // Entries below 8192 are inner nodes, 8192 to 8447 also roots, 8192 to
  // 16383 also leaves (one per position); a root and the leaf of the same
  // number use different fields.
  struct alignas(8) Node {
    uint16_t parent;     // 0 when not in the trie
    uint16_t position;   // inner nodes and roots: latest position, maybe pending
    uint16_t childXor;   // inner nodes and roots: the children's numbers xored,
                         // which is the last child once only one is left
    uint8_t level;       // inner nodes and roots: bytes matched down to here
    uint8_t childCount;  // inner nodes and roots
  };

  Node node_[kLinkCount];
  uint16_t prev_[kLinkCount];  // hash chain predecessors (a chain head from 16384 on)
  uint16_t next_[kNextCount];  // hash chain successors and chain heads; free list
  uint8_t text_[kTextSize];
};

}  // namespace wux::codecs
