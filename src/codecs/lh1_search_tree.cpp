/*
 * Keeps ring positions in binary search trees ordered by the bytes that start there, one tree per
 * RootOf root, and finds matches while inserting. InsertString walks down from the root, keeps the
 * longest match it passes and adds the new position as a leaf, or puts it in place of a node it
 * equals in full. DeleteString unlinks a position and keeps same_ correct for the nodes it moves.
 */
#include "codecs/lh1_search_tree.h"

#include <cstring>

namespace wux::codecs::lh1 {

SearchTree::SearchTree() {
  // Positions past the end of a short input hold spaces, like the ring's
  // initial dictionary, and so does the mirror of its first bytes.
  std::memset(text_, kWindowFill, sizeof text_);
  for (int i = kRootBase; i < kRootBase + kTreeCount; ++i) right_[i] = kNone;
  for (int i = 0; i < kWindowSize + 2; ++i) parent_[i] = kNone;
  std::memset(left_, 0, sizeof left_);
  std::memset(same_, 0, sizeof same_);
  right_[kNone] = kNone;
  left_[kNone] = kNone;
}

void SearchTree::InsertString(int r) {
  left_[r] = right_[r] = kNone;
  int p = RootOf(r);
  matchLength = 0;
  int i = 1;
  int j = 1;
  int cmp = 1;
  const uint8_t* key = text_ + r;
  for (;;) {
    if (cmp >= 0) {
      if (right_[p] == kNone) {
        right_[p] = static_cast<uint16_t>(r);
        parent_[r] = static_cast<uint16_t>(p);
        same_[r] = static_cast<uint8_t>(i);
        return;
      }
      p = right_[p];
    } else {
      if (left_[p] == kNone) {
        left_[p] = static_cast<uint16_t>(r);
        parent_[r] = static_cast<uint16_t>(p);
        same_[r] = static_cast<uint8_t>(i);
        return;
      }
      p = left_[p];
    }
    // The key shares i bytes with the last node and p shares j with it: if i > j, key and p differ
    // at byte j; if i < j they differ at byte i with cmp unchanged; only on i == j are bytes past
    // i compared. Example: i = 5, j = 3 compares byte 3 only.
    j = same_[p];
    const uint8_t* other = text_ + p;
    if (i > j) {
      i = j;
      cmp = key[i] - other[i];
    } else if (i == j) {
      for (; i < kMaxMatch; ++i)
        if ((cmp = key[i] - other[i]) != 0) break;
    }
    if (i > 2) {
      const int position = ((r - p) & (kWindowSize - 1)) - 1;
      if (i > matchLength) {
        matchPosition = position;
        matchLength = i;
        if (matchLength >= kMaxMatch) break;
      } else if (i == matchLength && position < matchPosition) {
        matchPosition = position;
      }
    }
  }
  // A full-length match: r takes p's place in the tree.
  parent_[r] = parent_[p];
  left_[r] = left_[p];
  right_[r] = right_[p];
  same_[r] = same_[p];
  parent_[left_[p]] = static_cast<uint16_t>(r);
  parent_[right_[p]] = static_cast<uint16_t>(r);
  Relink(parent_[p], p, r);
  parent_[p] = kNone;
}

void SearchTree::LinkSame(int n, int p, int q) {
  if (p >= kNone) {
    same_[q] = 1;
    return;
  }
  const uint8_t* a = text_ + p;
  const uint8_t* b = text_ + q;
  int i = n;
  while (i < kMaxMatch && a[i] == b[i]) ++i;
  same_[q] = static_cast<uint8_t>(i);
}

// Child r moves up under p: if it shares more with q than q does with p, it shares exactly
// same_[q] with p; if less, same_[r] stands; if equal, LinkSame counts on from there.
void SearchTree::LinkNodeSame(int p, int q, int r) {
  if (same_[q] == same_[r])
    LinkSame(same_[q], p, r);
  else if (same_[q] < same_[r])
    same_[r] = same_[q];
}

void SearchTree::DeleteString(int p) {
  if (parent_[p] == kNone) return;
  int q;
  if (right_[p] == kNone) {
    q = left_[p];
    if (q != kNone) LinkNodeSame(parent_[p], p, q);
  } else if (left_[p] == kNone) {
    q = right_[p];
    LinkNodeSame(parent_[p], p, q);
  } else {
    // With two children, p's in-order predecessor q, the rightmost node of its left subtree, takes
    // p's place after its own left child moves up into q's old slot.
    q = left_[p];
    if (right_[q] != kNone) {
      do {
        q = right_[q];
      } while (right_[q] != kNone);
      if (left_[q] != kNone) LinkNodeSame(parent_[q], q, left_[q]);
      LinkSame(1, q, left_[p]);
      right_[parent_[q]] = left_[q];
      parent_[left_[q]] = parent_[q];
      left_[q] = left_[p];
      parent_[left_[p]] = static_cast<uint16_t>(q);
    }
    LinkSame(1, parent_[p], q);
    LinkSame(1, q, right_[p]);
    right_[q] = right_[p];
    parent_[right_[p]] = static_cast<uint16_t>(q);
  }
  parent_[q] = parent_[p];
  Relink(parent_[p], p, q);
  parent_[p] = kNone;
}

}  // namespace wux::codecs::lh1
