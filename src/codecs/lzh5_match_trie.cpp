/*
 * Keeps the encoder's text window and a trie over the last 8192 positions, held in parallel arrays
 * for parent, level, latest position and child count. Leaves are numbered by position in 8192 to
 * 16383, inner nodes come from a free list below 8192, and children are found by walking hash
 * chains keyed by parent and first edge byte. Each step deletes the leaf that is 8192 positions
 * old and inserts the new position; the insert leaves the longest earlier match in matchLen and
 * matchPos.
 */
#include "codecs/lzh5_match_trie.h"

#include <cstring>

namespace wux::codecs {

bool Lzh5MatchTrie::Start() {
  for (int b = 0; b < 256; ++b) {
    // Roots represent one byte, so their level is 1. Leaves are cleared to absent and inner nodes
    // 1 to 8191 form the free list.
    level_[kRootBase + b] = 1;
    position_[kRootBase + b] = 0;
  }
  std::memset(parent_ + kDict, 0, sizeof(uint16_t) * kDict);
  for (int i = 1; i < kDict; ++i) next_[i] = static_cast<uint16_t>(i + 1);
  next_[kDict - 1] = 0;
  freeNode_ = 1;
  std::memset(next_ + kHashBase, 0, sizeof(uint16_t) * (kNextCount - kHashBase));
  // Entry 0 is the sentinel of the chain walks; the rest is set before use.
  parent_[0] = prev_[0] = next_[0] = 0;

  std::memset(text_, 0, sizeof text_);
  pos_ = kTextStart;
  remainder = 0;
  // Input that runs out is padded with kWindowFill, and remainder counts only the bytes actually
  // read.
  for (int i = 0; i < kDict; ++i) {
    const uint8_t b = io_.ReadCodecByte();
    if (io_.EndOfInput()) {
      text_[kTextStart + i] = lzh5::kWindowFill;
    } else {
      text_[kTextStart + i] = b;
      ++remainder;
    }
  }
  if (remainder == 0) return false;
  matchLen = 0;
  matchPos = 0;
  InsertPosition();
  return true;
}

void Lzh5MatchTrie::MoveText() {
  // Moves the last 8448 bytes down by 8192. After pos_ returns to 8192, stored positions at or
  // above it are read 8192 lower.
  std::memmove(text_, text_ + kDict, kTextStart);
  const int n = io_.ReadCodecBytes(text_ + kTextStart, kDict);
  // A read that finds the input ended gives a zero byte, and it is stored.
  if (n < kDict) text_[kTextStart + n] = 0;
  remainder += n;
  pos_ = kDict;
}

int Lzh5MatchTrie::ChildOf(int q, int c) {
  // Uses entry 0 as sentinel: the walk stops there if no entry in the chain has parent q, and the
  // call returns 0.
  parent_[0] = static_cast<uint16_t>(q);
  int r = next_[Head(q, c)];
  while (parent_[r] != q) r = next_[r];
  return r;
}

void Lzh5MatchTrie::MakeChild(int q, int c, int r) {
  const int h = Head(q, c);
  const int t = next_[h];
  next_[h] = static_cast<uint16_t>(r);
  next_[r] = static_cast<uint16_t>(t);
  prev_[t] = static_cast<uint16_t>(r);
  prev_[r] = static_cast<uint16_t>(h);
  parent_[r] = static_cast<uint16_t>(q);
  ++childCount_[q];
}

void Lzh5MatchTrie::Unlink(int r) {
  const int p = prev_[r];
  const int n = next_[r];
  next_[p] = static_cast<uint16_t>(n);
  prev_[n] = static_cast<uint16_t>(p);
}

void Lzh5MatchTrie::Replace(int old, int r) {
  int t = prev_[old];
  prev_[r] = static_cast<uint16_t>(t);
  next_[t] = static_cast<uint16_t>(r);
  t = next_[old];
  next_[r] = static_cast<uint16_t>(t);
  prev_[t] = static_cast<uint16_t>(r);
}

// Node n takes old's chain slot and parent, with level matchLen. old and the pos_ leaf are then
// re-linked below n under their bytes at offset matchLen.
void Lzh5MatchTrie::SplitNode(int old) {
  const int n = freeNode_;
  freeNode_ = next_[n];
  childCount_[n] = 0;
  Replace(old, n);
  parent_[n] = parent_[old];
  level_[n] = static_cast<uint8_t>(matchLen);
  position_[n] = static_cast<uint16_t>(pos_);
  MakeChild(n, text_[matchPos + matchLen], old);
  MakeChild(n, text_[pos_ + matchLen], pos_);
}

void Lzh5MatchTrie::InsertPosition() {
  int q;
  int r;
  if (matchLen >= 4) {
    // This position matches at least matchLen - 1 bytes: start below the
    // node of the previous match instead of at a root.
    --matchLen;
    // A leaf replaced after a full-length match keeps next_ pointing at its replacement, so this
    // loop reaches a leaf that is still in the trie.
    r = (matchPos + 1) | kDict;
    while (parent_[r] == 0) r = next_[r];
    q = parent_[r];
    while (level_[q] >= matchLen) {
      r = q;
      q = parent_[q];
    }
    int t = q;
    // Pending ancestors receive pos_ at once; the first non-pending inner node gets pos_ marked
    // pending and the climb stops there.
    while (position_[t] & kPending) {
      position_[t] = static_cast<uint16_t>(pos_);
      t = parent_[t];
    }
    if (t < kDict) position_[t] = static_cast<uint16_t>(pos_ | kPending);
  } else {
    q = kRootBase + text_[pos_];
    const int c = text_[pos_ + 1];
    r = ChildOf(q, c);
    if (r == 0) {
      MakeChild(q, c, pos_);
      matchLen = 1;
      return;
    }
    matchLen = 2;
  }
  for (;;) {
    int j;
    if (r >= kDict) {
      j = lzh5::kMaxMatch;
      matchPos = r;
    } else {
      j = level_[r];
      matchPos = position_[r] & ~kPending;
    }
    // Stored positions at or above pos_ come from before the last text move, so 8192 is
    // subtracted.
    if (matchPos >= pos_) matchPos -= kDict;
    const uint8_t* t1 = text_ + pos_ + matchLen;
    const uint8_t* t2 = text_ + matchPos + matchLen;
    while (matchLen < j) {
      if (*t1 != *t2) {
        SplitNode(r);
        return;
      }
      ++matchLen;
      ++t1;
      ++t2;
    }
    if (matchLen >= lzh5::kMaxMatch) break;
    position_[r] = static_cast<uint16_t>(pos_);
    q = r;
    r = ChildOf(q, *t1);
    if (r == 0) {
      MakeChild(q, *t1, pos_);
      return;
    }
    // Finding the child already matched the first byte of its edge.
    ++matchLen;
  }
  // A full-length match: the new leaf replaces the older one.
  Replace(r, pos_);
  parent_[pos_] = static_cast<uint16_t>(q);
  parent_[r] = 0;
  // Later inserts that start from leaf r follow this to the leaf that replaced it.
  next_[r] = static_cast<uint16_t>(pos_);
}

void Lzh5MatchTrie::DeleteLeaf() {
  Unlink(pos_);
  int r = parent_[pos_];
  parent_[pos_] = 0;
  // Only a non-root parent left with a single child is removed.
  if (r >= kDict || --childCount_[r] > 1) return;
  // r keeps one child: remove r, passing its position up first.
  int t = position_[r] & ~kPending;
  if (t >= pos_) t -= kDict;
  int s = t;
  int q = parent_[r];
  int u;
  // Ancestors still pending take the most recent of their position and s and are cleared; the
  // first non-pending inner one takes it and is marked pending.
  while ((u = position_[q]) & kPending) {
    u &= ~kPending;
    if (u >= pos_) u -= kDict;
    if (u > s) s = u;
    position_[q] = static_cast<uint16_t>(s | kDict);
    q = parent_[q];
  }
  if (q < kDict) {
    u = position_[q];
    if (u >= pos_) u -= kDict;
    if (u > s) s = u;
    position_[q] = static_cast<uint16_t>(s | kDict | kPending);
  }
  // The remaining child is looked up by the byte at offset level_[r] from r's stored position t.
  const int child = ChildOf(r, text_[t + level_[r]]);
  Unlink(child);
  // The child inherits r's chain slot and parent, and r returns to the free list.
  Replace(r, child);
  parent_[child] = parent_[r];
  parent_[r] = 0;
  next_[r] = static_cast<uint16_t>(freeNode_);
  freeNode_ = r;
}

}  // namespace wux::codecs
