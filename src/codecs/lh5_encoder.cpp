// LZH5 encoder: trie match finding with a one-step lazy choice, symbols
// collected in blocks of about 16 KB, each block sent with its own Huffman
// codes limited to 16 bits.

#include <bit>
#include <cstring>
#include <memory>

#include "codecs/bit_writer.h"
#include "codecs/codecs.h"
#include "codecs/huffman_code_builder.h"
#include "codecs/lh5_format.h"
#include "codecs/lh5_match_trie.h"

namespace wux::codecs {
namespace {

using namespace lh5;

int SignificantBits(unsigned v) { return std::bit_width(v); }

class Lzh5Encoder {
public:
  explicit Lzh5Encoder(CodecIo& io) : trie_(io), bits_(io) {}
  void Run();

private:
  static constexpr int kBlockBufferSize = 16384;
  // A flag group starts only below this, so its flag byte and eight 3-byte matches end by 16359 +
  // 1 + 24 = 16384.
  static constexpr int kBlockSendAt = kBlockBufferSize - 3 * 8;  // 16360

  void OutputSymbol(int c, int p);
  void SendBlock();
  void CountLengthFreq();
  void WriteCharLengths();
  void WriteAuxLengths(int n, int countBits, int specialIndex);
  void PutCode(int c) { bits_.Put(charLength_[c], charCode_[c]); }
  void PutPosition(int p);

  Lzh5MatchTrie trie_;
  BitWriter bits_;
  HuffmanCodeBuilder builder_;
  uint8_t block_[kBlockBufferSize + 1];
  int blockPos_ = 0;
  int flagPos_ = 0;
  unsigned flagMask_ = 0;
  uint16_t charFreq_[2 * kCharCount - 1] = {};
  uint16_t positionFreq_[2 * kPositionCount - 1] = {};
  uint16_t lengthFreq_[2 * kLengthCodeCount - 1] = {};
  uint8_t charLength_[kCharCount] = {};
  uint16_t charCode_[kCharCount] = {};
  uint8_t auxLength_[kAuxLengthEntries] = {};
  uint16_t auxCode_[kAuxLengthEntries] = {};
};

// Symbols go in as flag groups: a flag byte, high bit first, marks which of the next eight are
// matches, and a match stores its symbol's low byte and p big-endian. A block is sent only when a
// group starts, so no group straddles two blocks.
void Lzh5Encoder::OutputSymbol(int c, int p) {
  flagMask_ >>= 1;
  if (flagMask_ == 0) {
    flagMask_ = 0x80;
    if (blockPos_ >= kBlockSendAt) {
      SendBlock();
      blockPos_ = 0;
    }
    flagPos_ = blockPos_++;
    block_[flagPos_] = 0;
  }
  block_[blockPos_++] = static_cast<uint8_t>(c);
  ++charFreq_[c];
  if (c >= 256) {
    block_[flagPos_] = static_cast<uint8_t>(block_[flagPos_] | flagMask_);
    block_[blockPos_++] = static_cast<uint8_t>(p >> 8);
    block_[blockPos_++] = static_cast<uint8_t>(p);
    ++positionFreq_[SignificantBits(static_cast<unsigned>(p))];
  }
}

void Lzh5Encoder::PutPosition(int p) {
  const int k = SignificantBits(static_cast<unsigned>(p));
  bits_.Put(auxLength_[k], auxCode_[k]);
  // The symbol is the bit width k and the top bit is implied, so k - 1 low bits follow: p = 37
  // sends symbol 6, then 00101.
  if (k > 1) bits_.PutNumber(k - 1, static_cast<uint32_t>(p) & ((1u << (k - 1)) - 1));
}

// Walks the trimmed character lengths as code-length symbols: a length k is
// symbol k + 2; zero runs use symbols 0, 1 (with 4 bits) and 2 (with 9 bits).
template <class Emit>
void WalkCharLengths(const uint8_t* lengths, int n, Emit emit) {
  int i = 0;
  while (i < n) {
    const int k = lengths[i++];
    if (k != 0) {
      emit(k + 2, 0, 0);
      continue;
    }
    int run = 1;
    while (i < n && lengths[i] == 0) {
      ++i;
      ++run;
    }
    if (run <= 2) {
      for (int r = 0; r < run; ++r) emit(0, 0, 0);
    } else if (run <= 18) {
      emit(1, 4, run - 3);
    } else if (run == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      emit(2, 9, run - 20);
    }
  }
}

int TrimmedCount(const uint8_t* lengths, int n) {
  while (n > 0 && lengths[n - 1] == 0) --n;
  return n;
}

void Lzh5Encoder::CountLengthFreq() {
  std::memset(lengthFreq_, 0, sizeof(uint16_t) * kLengthCodeCount);
  // The code-length code is counted over the same walk WriteCharLengths sends.
  WalkCharLengths(charLength_, TrimmedCount(charLength_, kCharCount),
                  [this](int symbol, int, int) { ++lengthFreq_[symbol]; });
}

void Lzh5Encoder::WriteCharLengths() {
  const int n = TrimmedCount(charLength_, kCharCount);
  bits_.PutNumber(kCharCountBits, static_cast<uint32_t>(n));
  WalkCharLengths(charLength_, n, [this](int symbol, int extraBits, int extra) {
    bits_.Put(auxLength_[symbol], auxCode_[symbol]);
    if (extraBits) bits_.PutNumber(extraBits, static_cast<uint32_t>(extra));
  });
}

void Lzh5Encoder::WriteAuxLengths(int count, int countBits, int specialIndex) {
  const int n = TrimmedCount(auxLength_, count);
  bits_.PutNumber(countBits, static_cast<uint32_t>(n));
  int i = 0;
  while (i < n) {
    const int k = auxLength_[i++];
    // Lengths up to 6 take 3 bits; a length k of 7 or more takes k - 3 bits, k - 4 ones then a
    // zero, so 7 is 1110.
    if (k <= 6)
      bits_.PutNumber(3, static_cast<uint32_t>(k));
    else
      bits_.PutNumber(k - 3, (1u << (k - 3)) - 2);  // k - 4 one bits and a zero bit
    // After the third length a 2-bit count skips the zeros at indices 3 to 5, at most 3.
    if (i == specialIndex) {
      while (i < 6 && auxLength_[i] == 0) ++i;
      bits_.PutNumber(2, static_cast<uint32_t>(i - specialIndex));
    }
  }
}

void Lzh5Encoder::SendBlock() {
  // A root of kCharCount or more is a real tree, otherwise the one symbol used; either way
  // charFreq_[root] is the block's symbol count.
  const int root = builder_.MakeTree(kCharCount, charFreq_, charLength_, charCode_);
  const int size = charFreq_[root];
  bits_.PutNumber(16, static_cast<uint32_t>(size));
  if (root >= kCharCount) {
    CountLengthFreq();
    // auxLength_ and auxCode_ hold this code only until WriteCharLengths uses it; the position
    // tree below overwrites them.
    const int t = builder_.MakeTree(kLengthCodeCount, lengthFreq_, auxLength_, auxCode_);
    if (t >= kLengthCodeCount) {
      WriteAuxLengths(kLengthCodeCount, kLengthCountBits, kSpecialIndex);
    } else {
      bits_.PutNumber(kLengthCountBits, 0);
      bits_.PutNumber(kLengthCountBits, static_cast<uint32_t>(t));
    }
    WriteCharLengths();
  } else {
    // The decoder always reads a length-code header before the char lengths, so an unused one with
    // symbol 0 goes out.
    bits_.PutNumber(kLengthCountBits, 0);
    bits_.PutNumber(kLengthCountBits, 0);
    bits_.PutNumber(kCharCountBits, 0);
    bits_.PutNumber(kCharCountBits, static_cast<uint32_t>(root));
  }
  const int p = builder_.MakeTree(kPositionCount, positionFreq_, auxLength_, auxCode_);
  if (p >= kPositionCount) {
    WriteAuxLengths(kPositionCount, kPositionCountBits, -1);
  } else {
    bits_.PutNumber(kPositionCountBits, 0);
    bits_.PutNumber(kPositionCountBits, static_cast<uint32_t>(p));
  }
  int at = 0;
  unsigned flags = 0;
  // Every eighth symbol loads a flag byte and shifting left brings each symbol's flag to 0x80;
  // adding 256 restores a match's symbol.
  for (int i = 0; i < size; ++i) {
    if (i % 8 == 0)
      flags = block_[at++];
    else
      flags <<= 1;
    if (flags & 0x80) {
      PutCode(block_[at++] + 256);
      PutPosition((block_[at] << 8) | block_[at + 1]);
      at += 2;
    } else {
      PutCode(block_[at++]);
    }
  }
  std::memset(charFreq_, 0, sizeof(uint16_t) * kCharCount);
  std::memset(positionFreq_, 0, sizeof(uint16_t) * kPositionCount);
}

void Lzh5Encoder::Run() {
  if (!trie_.Start()) return;
  while (trie_.remainder > 0) {
    int lastLen = trie_.matchLen;
    const int lastPos = trie_.matchPos;
    trie_.NextMatch();
    if (trie_.matchLen > trie_.remainder) trie_.matchLen = trie_.remainder;
    // Lazy choice: the previous position's match goes out only if the match one byte later is not
    // longer; otherwise that byte goes as a literal.
    if (trie_.matchLen > lastLen || lastLen < kMinMatch) {
      OutputSymbol(trie_.Text(trie_.Pos() - 1), 0);
    } else {
      // Pos() is one past the match's start, so the value is start - lastPos - 1, and the decoder
      // copies from one further back; the loop then steps the remaining lastLen - 1 positions.
      OutputSymbol(lastLen + kLengthSymbolBase, (trie_.Pos() - lastPos - 2) & (kDictSize - 1));
      while (--lastLen > 0) trie_.NextMatch();
      if (trie_.matchLen > trie_.remainder) trie_.matchLen = trie_.remainder;
    }
  }
  SendBlock();
  bits_.Finish();
}

}  // namespace

void CompressLZH5(CodecIo& io) {
  // The encoder's buffers, over 16 KB of block alone, live on the heap rather than the stack.
  auto encoder = std::make_unique<Lzh5Encoder>(io);
  encoder->Run();
}

}  // namespace wux::codecs
