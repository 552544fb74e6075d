#pragma once
// The output side of the LZ decoders: the last window of output, kept in a
// linear buffer with room for a block of new output, and handed to the
// driver in large pieces.

#include <cstdint>
#include <cstring>

#include "codecs/codec_io.h"

namespace wux::codecs {

template <int WindowSize, int MaxMatch>
class DecoderHistory {
public:
  // The window starts filled with one byte value.
  DecoderHistory(CodecIo& io, uint8_t fill) : io_(io) { std::memset(data_, fill, WindowSize); }

  void Literal(uint8_t c) { data_[pos_++] = c; }
  // Copies length bytes starting distance bytes back (1 to WindowSize);
  // an overlapping copy repeats its bytes, as a byte-by-byte copy would.
  void Copy(int distance, int length) {
    CopyMatch(data_ + pos_, distance, length);
    pos_ += length;
  }
  // The same on a cursor of an inner loop; may write up to 15 bytes past
  // the copy's end.
  static void CopyMatch(uint8_t* out, int distance, int length) {
    const uint8_t* from = out - distance;
    if (distance >= 16) {
      for (int k = 0; k < length; k += 16) std::memcpy(out + k, from + k, 16);
    } else if (distance >= 8) {
      for (int k = 0; k < length; k += 8) std::memcpy(out + k, from + k, 8);
    } else if (distance == 1) {
      std::memset(out, *from, static_cast<size_t>(length));
    } else {
      for (int k = 0; k < length; ++k) out[k] = from[k];
    }
  }

  // The cursor of an inner loop: the next byte goes to Cursor(); symbols may
  // be decoded while it is below Limit() (a match past it stays in the
  // buffer); SetCursor hands it back before Advance.
  uint8_t* Cursor() { return data_ + pos_; }
  const uint8_t* Limit() const { return data_ + kFlushAt; }
  void SetCursor(const uint8_t* cursor) { pos_ = static_cast<int>(cursor - data_); }

  // After each symbol: hands a full block to the driver and keeps the window.
  void Advance() {
    if (pos_ < kFlushAt) return;
    Flush();
    std::memmove(data_, data_ + pos_ - WindowSize, WindowSize);
    pos_ = flushed_ = WindowSize;
  }
  // Takes back the last n bytes (n no more than the bytes not yet handed
  // over): the part of a last match past the expanded size.
  void Drop(int64_t n) { pos_ -= static_cast<int>(n); }
  // Hands everything not yet written to the driver.
  void Flush() {
    if (pos_ > flushed_) io_.WriteCodecBytes(data_ + flushed_, pos_ - flushed_);
    flushed_ = pos_;
  }

private:
  static constexpr int kFlushAt = WindowSize + 65536;
  // A copy may write up to 15 bytes past its end, an inner loop 32 bytes
  // from a cursor below the limit.
  static constexpr int kSize = kFlushAt + MaxMatch + 16;

  CodecIo& io_;
  int pos_ = WindowSize;
  int flushed_ = WindowSize;
  uint8_t data_[kSize];
};

}  // namespace wux::codecs
