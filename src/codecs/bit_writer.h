#pragma once
// A most-significant-bit-first writer for the encoders. Codes are given
// left-aligned in 16 bits; whole bytes are handed to the driver in pieces.

#include <cstdint>

#include "codecs/codec_io.h"

namespace wux::codecs {

class BitWriter {
public:
  explicit BitWriter(CodecIo& io) : io_(io) {}

  // Appends the top n bits (0 to 16) of the left-aligned 16-bit value.
  void Put(int n, uint32_t leftAligned) {
    leftAligned &= (0xFFFF0000u >> n) & 0xFFFFu;
    bits_ |= static_cast<uint64_t>(leftAligned) << (48 - count_);
    count_ += n;
    if (count_ >= 32) Drain();
  }
  // Appends the low n bits (0 to 16) of value.
  void PutNumber(int n, uint32_t value) { Put(n, n ? value << (16 - n) : 0); }

  // Completes a partly filled last byte with zero bits and hands everything
  // to the driver.
  void Finish() {
    count_ = (count_ + 7) & ~7;
    Drain();
    Hand();
  }

private:
  void Drain() {
    while (count_ >= 8) {
      bytes_[used_++] = static_cast<uint8_t>(bits_ >> 56);
      bits_ <<= 8;
      count_ -= 8;
    }
    if (used_ >= kPiece - 8) Hand();
  }
  void Hand() {
    if (used_ > 0) io_.WriteCodecBytes(bytes_, used_);
    used_ = 0;
  }

  static constexpr int kPiece = 1024;
  CodecIo& io_;
  uint64_t bits_ = 0;
  int count_ = 0;
  int used_ = 0;
  uint8_t bytes_[kPiece];
};

}  // namespace wux::codecs
