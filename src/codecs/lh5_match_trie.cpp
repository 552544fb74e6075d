/*
 * Keeps the encoder's text window and a trie over the last 8192 positions. Each leaf number is a
 * text position in 8192 to 16383, inner nodes come from a free list below 8192, and each node's
 * children sit in hash chains keyed by parent and first edge byte. Start fills the window and
 * inserts the first position; after that, each step drops the leaf that is 8192 positions old and
 * inserts the new position, whose walk leaves the longest match in matchLen and matchPos. Inner
 * nodes store their latest position, and kPending marks a node whose ancestors have not yet been
 * given it.
 */
#include "codecs/lh5_match_trie.h"

#include <cstring>

namespace wux::codecs {

// Roots get level 1 because the root itself stands for the first byte. Every leaf is marked
// absent, and inner nodes 1 to 8191 are chained into the free list, which ends at 0.
bool Lzh5MatchTrie::Start() {
  for (int b = 0; b < 256; ++b) {
    node_[kRootBase + b].level = 1;
    node_[kRootBase + b].position = 0;
    node_[kRootBase + b].childCount = 0;
    node_[kRootBase + b].childXor = 0;
  }
  for (int i = kDict; i < kLinkCount; ++i) node_[i].parent = 0;
  for (int i = 1; i < kDict; ++i) next_[i] = static_cast<uint16_t>(i + 1);
  next_[kDict - 1] = 0;
  freeNode_ = 1;
  std::memset(next_ + kHashBase, 0, sizeof(uint16_t) * (kNextCount - kHashBase));
  // Entry 0 is the sentinel of the chain walks; the rest is set before use.
  node_[0].parent = prev_[0] = next_[0] = 0;

  std::memset(text_, 0, sizeof text_);
  pos_ = kTextStart;
  remainder = 0;
  // Bytes past the end of the input become kWindowFill and only real bytes count in remainder: a
  // 100-byte input gives remainder 100 and 8092 fill bytes.
  for (int i = 0; i < kDict; ++i) {
    const uint8_t b = io_.ReadCodecByte();
    if (io_.EndOfInput()) {
      text_[kTextStart + i] = lh5::kWindowFill;
    } else {
      text_[kTextStart + i] = b;
      ++remainder;
    }
  }
  if (remainder == 0) return false;
  matchLen = 0;
  matchPos = 0;
  // With matchLen 0 the first insert starts from a root.
  InsertPosition();
  return true;
}

// Runs once pos_ reaches 16384. With pos_ reset to 8192, every stored position at or above pos_ is
// read as 8192 lower, which is where its bytes now lie.
void Lzh5MatchTrie::MoveText() {
  std::memmove(text_, text_ + kDict, kTextStart);
  const int n = io_.ReadCodecBytes(text_ + kTextStart, kDict);
  // A read that finds the input ended gives a zero byte, and it is stored.
  if (n < kDict) text_[kTextStart + n] = 0;
  remainder += n;
  pos_ = kDict;
}

// The sentinel's parent is set to q, so the walk stops at entry 0 when no entry in the chain has
// parent q; 0 then means there is no such child.
int Lzh5MatchTrie::ChildOf(int q, int c) {
  node_[0].parent = static_cast<uint16_t>(q);
  int r = next_[Head(q, c)];
  while (node_[r].parent != q) r = next_[r];
  return r;
}

// Pushes r at the head of the chain. For an empty chain t is 0, so only the sentinel's prev_ is
// written.
void Lzh5MatchTrie::MakeChild(int q, int c, int r) {
  const int h = Head(q, c);
  const int t = next_[h];
  next_[h] = static_cast<uint16_t>(r);
  next_[r] = static_cast<uint16_t>(t);
  prev_[t] = static_cast<uint16_t>(r);
  prev_[r] = static_cast<uint16_t>(h);
  node_[r].parent = static_cast<uint16_t>(q);
  ++node_[q].childCount;
  node_[q].childXor ^= static_cast<uint16_t>(r);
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

// A new inner node n takes old's place in its chain and under its parent, so the parent's child
// count is unchanged. n's level is matchLen, the number of bytes both sides share. Below n hang
// old and the leaf of pos_, each keyed by its own byte at offset matchLen. For example, an edge
// that matched to byte 5 and differs there gives n level 5.
void Lzh5MatchTrie::SplitNode(int old) {
  const int n = freeNode_;
  freeNode_ = next_[n];
  node_[n].childCount = 0;
  node_[n].childXor = 0;
  Replace(old, n);
  const int p = node_[old].parent;
  node_[n].parent = static_cast<uint16_t>(p);
  node_[p].childXor ^= static_cast<uint16_t>(old ^ n);
  node_[n].level = static_cast<uint8_t>(matchLen);
  node_[n].position = static_cast<uint16_t>(pos_);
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
    // Leaf numbers are positions mapped into 8192 to 16383. A leaf that a full-length match
    // replaced has parent 0 and next_ pointing to its replacement, so the loop follows that link.
    r = (matchPos + 1) | kDict;
    while (node_[r].parent == 0) r = next_[r];
    q = node_[r].parent;
    // Climbs to the deepest ancestor whose level is below the bytes already known to match,
    // keeping r as its child on the path.
    while (node_[q].level >= matchLen) {
      r = q;
      q = node_[q].parent;
    }
    int t = q;
    // Pending ancestors receive pos_ now and the first non-pending inner node gets pos_ marked
    // pending, which puts off the rest of the climb; roots are not marked.
    while (node_[t].position & kPending) {
      node_[t].position = static_cast<uint16_t>(pos_);
      t = node_[t].parent;
    }
    if (t < kDict) node_[t].position = static_cast<uint16_t>(pos_ | kPending);
  } else {
    q = kRootBase + text_[pos_];
    const int c = text_[pos_ + 1];
    r = ChildOf(q, c);
    if (r == 0) {
      MakeChild(q, c, pos_);
      matchLen = 1;
      return;
    }
    // The root accounts for one byte and finding the child matched the second.
    matchLen = 2;
  }
  for (;;) {
    int j;
    if (r >= kDict) {
      j = lh5::kMaxMatch;
      matchPos = r;
    } else {
      j = node_[r].level;
      matchPos = node_[r].position & ~kPending;
    }
    // A position at or above pos_ was stored before the last MoveText, so it lies 8192 lower.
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
    if (matchLen >= lh5::kMaxMatch) break;
    // Each node the walk passes records pos_ as its latest position.
    node_[r].position = static_cast<uint16_t>(pos_);
    q = r;
    r = ChildOf(q, *t1);
    if (r == 0) {
      MakeChild(q, *t1, pos_);
      return;
    }
    // The chain lookup already matched the first byte of the child's edge.
    ++matchLen;
  }
  // A full-length match: the new leaf replaces the older one.
  Replace(r, pos_);
  node_[pos_].parent = static_cast<uint16_t>(q);
  node_[q].childXor ^= static_cast<uint16_t>(r ^ pos_);
  node_[r].parent = 0;
  // A later insert that starts from the old leaf follows this link to the new one.
  next_[r] = static_cast<uint16_t>(pos_);
}

// Called for the leaf that is 8192 positions old. A parent that is a root, or that still has two
// or more children, is left as it is.
void Lzh5MatchTrie::DeleteLeaf() {
  Unlink(pos_);
  int r = node_[pos_].parent;
  node_[pos_].parent = 0;
  node_[r].childXor ^= static_cast<uint16_t>(pos_);
  if (r >= kDict || --node_[r].childCount > 1) return;
  // r keeps one child: remove r, passing its position up first.
  int t = node_[r].position & ~kPending;
  // After normalising, the larger position is the more recent one; the |kDict in the stores undoes
  // the subtraction.
  if (t >= pos_) t -= kDict;
  int s = t;
  int q = node_[r].parent;
  int u;
  // Each pending ancestor takes the most recent of its own position and s and loses the pending
  // bit; the first non-pending inner ancestor takes it and becomes pending.
  while ((u = node_[q].position) & kPending) {
    u &= ~kPending;
    if (u >= pos_) u -= kDict;
    if (u > s) s = u;
    node_[q].position = static_cast<uint16_t>(s | kDict);
    q = node_[q].parent;
  }
  if (q < kDict) {
    u = node_[q].position;
    if (u >= pos_) u -= kDict;
    if (u > s) s = u;
    node_[q].position = static_cast<uint16_t>(s | kDict | kPending);
  }
  // With one child left, childXor is that child's number.
  const int child = node_[r].childXor;
  Unlink(child);
  // The child takes r's chain slot, which is keyed by r's parent and r's first edge byte, and that
  // byte also starts the merged edge.
  Replace(r, child);
  const int p = node_[r].parent;
  node_[child].parent = static_cast<uint16_t>(p);
  node_[p].childXor ^= static_cast<uint16_t>(r ^ child);
  node_[r].parent = 0;
  next_[r] = static_cast<uint16_t>(freeNode_);
  freeNode_ = r;
}

}  // namespace wux::codecs
