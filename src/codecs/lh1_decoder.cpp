// LZH adaptive decoder: literals and match lengths from the adaptive tree,
// match positions from the fixed position code, over a 4096-byte window.

#include <memory>

#include "codecs/bit_reader.h"
#include "codecs/codecs.h"
#include "codecs/decoder_history.h"
#include "codecs/lh1_adaptive_tree.h"

namespace wux::codecs {
namespace {

using namespace lh1;

class LzhDecoder {
public:
  // The whole window starts as spaces; output begins at ring position 4036.
  explicit LzhDecoder(CodecIo& io) : io_(io), bits_(io), positions_(PositionCodeTables()), history_(io, kWindowFill) {}
  void Run(int64_t destSize);

private:
  // Each read first tops the register up by the stream's rule.
  uint32_t GetBits(int n) {
    if (bits_.Available() <= 8) bits_.FillLazy();
    const uint32_t v = bits_.Peek(n);
    bits_.Drop(n);
    return v;
  }
  int DecodeSymbol();
  int DecodePosition();
  int64_t DecodeBuffered(int64_t wanted);

  CodecIo& io_;
  BitReader bits_;
  AdaptiveTree tree_;
  const PositionCode& positions_;
  DecoderHistory<kWindowSize, kMaxMatch> history_;
};

int LzhDecoder::DecodeSymbol() {
  const uint16_t* child = tree_.Child();
  int c = child[kRoot];
  while (c < kNodeCount) c = child[c + static_cast<int>(GetBits(1))];
  const int symbol = c - kNodeCount;
  tree_.Update(symbol);
  return symbol;
}

int LzhDecoder::DecodePosition() {
  uint32_t b = GetBits(8);
  const int v = positions_.decodeValue[b];
  const int length = positions_.decodeLength[b];
  b = (b << (length - 2)) | GetBits(length - 2);
  return v * 64 + static_cast<int>(b & 63);
}

// Input bytes one symbol may need: the longest code word a tree of
// kSymbolCount leaves can give (313 bits) and a position (14 bits), with a
// register's worth of bits loaded ahead and the 8 bytes one load reads.
constexpr int kBufferedAhead = ((kSymbolCount - 1) + 14 + 63 + 7) / 8 + 8;

// Symbols for as long as the input buffer holds a whole symbol's bytes
// ahead, the output buffer has room and fewer than wanted bytes are out; the
// register lives in locals. Returns the bytes produced.
int64_t LzhDecoder::DecodeBuffered(int64_t wanted) {
  uint64_t bits = bits_.Register();
  int avail = bits_.Available();
  const uint8_t* const inStart = io_.BufferedBytes();
  const uint8_t* in = inStart;
  const uint8_t* const inLimit = inStart + io_.Buffered() - kBufferedAhead;
  uint8_t* const outStart = history_.Cursor();
  uint8_t* out = outStart;
  const uint8_t* const outLimit = history_.Limit();
  const uint8_t* const outEnd = wanted < outLimit - outStart ? outStart + wanted : outLimit;
  const auto refill = [&] {
    bits |= LoadBigEndian64(in) >> avail;
    in += (63 - avail) >> 3;
    avail |= 56;
  };
  while (out < outEnd && in <= inLimit) {
    // Two levels of the tree per load; a code of odd length gives back the
    // bit its last step did not use.
    const uint16_t* twoLevels = tree_.TwoLevels();
    size_t c = tree_.Child()[kRoot];
    uint64_t two;
    do {
      if (avail < 2) refill();
      two = bits >> 62;
      c = twoLevels[2 * c + two];
      bits <<= 2;
      avail -= 2;
    } while (c < kNodeCount);
    int symbol = static_cast<int>(c) - kNodeCount;
    if (c >= kOneLevelLeaf) {
      symbol = static_cast<int>(c) - kOneLevelLeaf;
      bits = (bits >> 1) | (two << 63);
      ++avail;
    }
    tree_.Update(symbol);
    if (symbol < 256) {
      *out++ = static_cast<uint8_t>(symbol);
      continue;
    }
    if (avail < 14) refill();
    const auto b = static_cast<uint32_t>(bits >> 56);
    const int length = positions_.decodeLength[b];
    const int low = static_cast<int>(bits >> (64 - length - 6)) & 63;
    bits <<= length + 6;
    avail -= length + 6;
    const int position = positions_.decodeValue[b] * 64 + low;
    history_.CopyMatch(out, position + 1, symbol - kLengthSymbolBase);
    out += symbol - kLengthSymbolBase;
  }
  io_.SkipBuffered(static_cast<int32_t>(in - inStart));
  bits_.Restore(bits, avail);
  history_.SetCursor(out);
  return out - outStart;
}

void LzhDecoder::Run(int64_t destSize) {
  int64_t count = 0;
  for (;;) {
    // Bytes left in the buffer after a cancelled refill read as 0: only the
    // careful path knows that.
    if (io_.Buffered() >= kBufferedAhead && !io_.EndOfInput()) {
      count += DecodeBuffered(destSize - count);
    } else {
      const int c = DecodeSymbol();
      if (c < 256) {
        history_.Literal(static_cast<uint8_t>(c));
        ++count;
      } else {
        const int length = c - kLengthSymbolBase;
        history_.Copy(DecodePosition() + 1, length);
        count += length;
      }
    }
    // Nothing past destSize has been handed over yet: the last match is cut
    // there before it goes out.
    if (count >= destSize) break;
    history_.Advance();
  }
  history_.Drop(count - destSize);
  history_.Flush();
  io_.EndDecoding(bits_.Available(), count - destSize);
}

}  // namespace

void ExpandLZH(CodecIo& io, int32_t destSize) {
  if (destSize == 0) return;
  auto decoder = std::make_unique<LzhDecoder>(io);
  decoder->Run(destSize);
}

}  // namespace wux::codecs
