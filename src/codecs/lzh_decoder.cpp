// LZH adaptive decoder: literals and match lengths from the adaptive tree,
// match positions from the fixed position code, over a 4096-byte window.

#include <memory>

#include "codecs/adaptive_tree.h"
#include "codecs/bit_reader.h"
#include "codecs/codecs.h"
#include "codecs/decoder_history.h"

namespace wux::codecs {
namespace {

using namespace lzh;

class LzhDecoder {
public:
  // The whole window starts as spaces; output begins at ring position 4036.
  explicit LzhDecoder(CodecIo& io) : bits_(io), positions_(PositionCodeTables()), history_(io, kWindowFill) {}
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

void LzhDecoder::Run(int64_t destSize) {
  int64_t count = 0;
  while (count < destSize) {
    const int c = DecodeSymbol();
    if (c < 256) {
      history_.Literal(static_cast<uint8_t>(c));
      ++count;
    } else {
      const int length = c - kLengthSymbolBase;
      history_.Copy(DecodePosition() + 1, length);
      count += length;
    }
    history_.Advance();
  }
  history_.Flush();
}

}  // namespace

void ExpandLZH(CodecIo& io, int32_t destSize) {
  if (destSize == 0) return;
  auto decoder = std::make_unique<LzhDecoder>(io);
  decoder->Run(destSize);
}

}  // namespace wux::codecs
