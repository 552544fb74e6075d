// LZH adaptive encoder: greedy LZ77 over a 4096-byte window, literals and
// lengths coded with the adaptive tree, positions with the fixed code.

#include <memory>

#include "codecs/bit_writer.h"
#include "codecs/codecs.h"
#include "codecs/lh1_adaptive_tree.h"
#include "codecs/lh1_search_tree.h"

namespace wux::codecs {
namespace {

using namespace lh1;

class LzhEncoder {
public:
  explicit LzhEncoder(CodecIo& io) : io_(io), bits_(io), positions_(PositionCodeTables()) {}
  void Run();

private:
  void EncodeSymbol(int c);
  // The high bits p >> 6 go out in the fixed position code and the low 6 bits as a plain number,
  // as the decoder's v * 64 + low expects; p = 200 sends the code of 3, then 8.
  void EncodePosition(int p) {
    const int v = p >> 6;
    bits_.Put(positions_.length[v], static_cast<uint32_t>(positions_.code[v]) << 8);
    bits_.PutNumber(6, static_cast<uint32_t>(p & 63));
  }

  CodecIo& io_;
  BitWriter bits_;
  AdaptiveTree tree_;
  SearchTree search_;
  const PositionCode& positions_;
};

void LzhEncoder::EncodeSymbol(int c) {
  // The code is read from the leaf up to the root, last bit first.
  uint32_t code = 0;
  int length = 0;
  int k = tree_.LeafOf(c);
  // A node's low bit is the branch that leads into it, as the decoder's child[c + bit] reads it;
  // each step up shifts right and sets the top bit, so the root's bit ends at bit 31.
  do {
    code >>= 1;
    if (k & 1) code |= 0x80000000u;
    ++length;
    k = tree_.Parent(k);
  } while (k != kRoot);
  // Codes over 16 bits go out in two Puts, the top half and then the rest of the low half.
  if (length > 16) {
    bits_.Put(16, code >> 16);
    bits_.Put(length - 16, code & 0xFFFF);
  } else {
    bits_.Put(length, code >> 16);
  }
  // Updating only after the code is out matches the decoder, which updates after reading the
  // symbol.
  tree_.Update(c);
}

void LzhEncoder::Run() {
  int s = 0;
  int r = kStartPosition;
  int len = 0;
  for (; len < kMaxMatch; ++len) {
    const uint8_t c = io_.ReadCodecByte();
    if (io_.EndOfInput()) break;
    search_.SetText(r + len, c);
  }
  if (len == 0) return;
  // Strings starting in the space-filled dictionary before r go in too, so the first bytes can
  // match the spaces the decoder's window starts with.
  for (int k = 1; k <= kMaxMatch; ++k) search_.InsertString(r - k);
  search_.InsertString(r);
  constexpr int kMask = kWindowSize - 1;
  while (len > 0) {
    // A match can't run past the bytes still in the lookahead.
    if (search_.matchLength > len) search_.matchLength = len;
    if (search_.matchLength < kMinMatch) {
      search_.matchLength = 1;
      EncodeSymbol(search_.Text(r));
    } else {
      EncodeSymbol(search_.matchLength + kLengthSymbolBase);
      EncodePosition(search_.matchPosition);
    }
    const int last = search_.matchLength;
    int i = 0;
    for (; i < last; ++i) {
      const uint8_t c = io_.ReadCodecByte();
      if (io_.EndOfInput()) break;
      search_.DeleteString(s);
      search_.SetText(s, c);
      s = (s + 1) & kMask;
      r = (r + 1) & kMask;
      search_.InsertString(r);
    }
    // At end of input the window still steps over the matched bytes, but the lookahead shrinks and
    // nothing is inserted once it is empty.
    for (; i < last; ++i) {
      search_.DeleteString(s);
      s = (s + 1) & kMask;
      r = (r + 1) & kMask;
      if (--len > 0) search_.InsertString(r);
    }
  }
  bits_.Finish();
}

}  // namespace

void CompressLZH(CodecIo& io) {
  auto encoder = std::make_unique<LzhEncoder>(io);
  encoder->Run();
}

}  // namespace wux::codecs
