#pragma once
// A most-significant-bit-first reader that keeps up to 63 bits in a register.
// Bytes already in the driver's input buffer are loaded ahead of need; a byte
// that needs a refill of that buffer is asked for only where the stream's
// own rules ask for it, so progress calls, cancels and the end of the input
// fall on the same bytes as with a byte-at-a-time reader.

#include <bit>
#include <cstdint>
#include <cstring>

#include "codecs/codec_io.h"

namespace wux::codecs {

inline uint64_t LoadBigEndian64(const uint8_t* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

class BitReader {
public:
  explicit BitReader(CodecIo& io) : io_(io) {}

  // The next n bits (1 to 32) without consuming them; they must be available.
  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
  int Available() const { return avail_; }
  void Drop(int n) {
    bits_ <<= n;
    avail_ -= n;
  }

  // Inner decode loops keep the register in locals and hand it back; bits
  // below the count are either 0 or those of the next buffered bytes.
  uint64_t Register() const { return bits_; }
  void Restore(uint64_t bits, int available) {
    bits_ = bits;
    avail_ = available;
  }

  // LZH5 rule: keep at least 16 bits. A byte that has to be fetched is 0 once
  // the input has ended (or a refill was cancelled); the source is not asked
  // again after that. Every such made-up byte is reported to the driver.
  void FillSticky() {
    LoadBuffered();
    while (avail_ < 16) {
      uint8_t b = 0;
      if (!io_.EndOfInput()) b = io_.ReadCodecByte();
      if (io_.EndOfInput()) io_.MissingByte();
      Push(b);
      LoadBuffered();
    }
  }

  // LZH adaptive rule: before each read, holding 8 bits or fewer, fetch one
  // byte; it is 0 while the input is at its end or a refill was cancelled
  // (only a byte that the input could not give is a made-up one).
  void FillLazy() {
    LoadBuffered();
    if (avail_ <= 8) {
      const int64_t taken = io_.Taken();
      const uint8_t b = io_.ReadCodecByte();
      if (io_.Taken() == taken) io_.MissingByte();
      Push(io_.EndOfInput() ? 0 : b);
      LoadBuffered();
    }
  }

private:
  void Push(uint8_t b) {
    bits_ |= static_cast<uint64_t>(b) << (56 - avail_);
    avail_ += 8;
  }
  void LoadBuffered() {
    // The register is topped up to 56 to 63 bits, never 64: a shift by the
    // count stays below the register's width.
    if (avail_ >= 56) return;
    if (io_.Buffered() >= 8 && !io_.EndOfInput()) {
      // Eight bytes in one load; as many whole bytes as fit are taken. The
      // bits of the next byte that land below the taken ones are that byte's
      // own, so loading it again later only sets them once more.
      bits_ |= LoadBigEndian64(io_.BufferedBytes()) >> avail_;
      const int take = (63 - avail_) >> 3;
      io_.SkipBuffered(take);
      avail_ += 8 * take;
      return;
    }
    if (io_.Buffered() == 0) return;
    const bool zero = io_.EndOfInput();
    while (avail_ < 56 && io_.Buffered() > 0) {
      const uint8_t b = io_.TakeBufferedByte();
      Push(zero ? 0 : b);
    }
  }

  CodecIo& io_;
  uint64_t bits_ = 0;
  int avail_ = 0;
};

}  // namespace wux::codecs
