// LZH adaptive decoder: literals and match lengths from the adaptive tree,
// match positions from the fixed position code, over a 4096-byte window.

#include <cstring>
#include <memory>

#include "codecs/adaptive_tree.h"
#include "codecs/bit_reader.h"
#include "codecs/codecs.h"

namespace wux::codecs {
namespace {

using namespace lzh;

class LzhDecoder {
public:
  explicit LzhDecoder(CodecIo& io) : io_(io), bits_(io), positions_(PositionCodeTables()) {}
  void Run(int64_t destSize);

private:
  // The history keeps the last window of output before pos_; output is
  // handed to the driver in large pieces.
  static constexpr int kFlushAt = kWindowSize + 65536;
  static constexpr int kHistorySize = kFlushAt + kMaxMatch + 16;

  // Each read first tops the register up by the stream's rule.
  uint32_t GetBits(int n) {
    if (bits_.Available() <= 8) bits_.FillLazy();
    const uint32_t v = bits_.Peek(n);
    bits_.Drop(n);
    return v;
  }
  int DecodeSymbol();
  int DecodePosition();
  void FlushHistory();

  CodecIo& io_;
  BitReader bits_;
  AdaptiveTree tree_;
  const PositionCode& positions_;
  uint8_t history_[kHistorySize];
  int pos_ = kWindowSize;
  int flushed_ = kWindowSize;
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

void LzhDecoder::FlushHistory() {
  if (pos_ > flushed_) io_.WriteCodecBytes(history_ + flushed_, pos_ - flushed_);
  flushed_ = pos_;
}

void LzhDecoder::Run(int64_t destSize) {
  // The whole window starts as spaces; output begins at ring position 4036.
  std::memset(history_, kWindowFill, kWindowSize);
  int64_t count = 0;
  while (count < destSize) {
    const int c = DecodeSymbol();
    if (c < 256) {
      history_[pos_++] = static_cast<uint8_t>(c);
      ++count;
    } else {
      const int distance = DecodePosition() + 1;
      const int length = c - kLengthSymbolBase;
      uint8_t* out = history_ + pos_;
      const uint8_t* from = out - distance;
      if (distance >= 8) {
        for (int k = 0; k < length; k += 8) std::memcpy(out + k, from + k, 8);
      } else {
        for (int k = 0; k < length; ++k) out[k] = from[k];
      }
      pos_ += length;
      count += length;
    }
    if (pos_ >= kFlushAt) {
      FlushHistory();
      std::memmove(history_, history_ + pos_ - kWindowSize, kWindowSize);
      pos_ = flushed_ = kWindowSize;
    }
  }
  FlushHistory();
}

}  // namespace

void ExpandLZH(CodecIo& io, int32_t destSize) {
  if (destSize == 0) return;
  auto decoder = std::make_unique<LzhDecoder>(io);
  decoder->Run(destSize);
}

}  // namespace wux::codecs
