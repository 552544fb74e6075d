// RLE: one escape byte 0x94. A literal stands for itself, 0x94 0x00 for one
// 0x94, and 0x94 n (n >= 1) for n - 1 further copies of the previous byte.

#include "codecs/codecs.h"

namespace wux::codecs {
namespace {

constexpr uint8_t kRLEEscapeByte = 0x94;

// Encoder step: runs of 1 or 2 go out as N - 1 further literals; 0 and 3 to
// 255 as the escape and the count (0 with B = 0x94 is the escaped escape).
void EmitRun(CodecIo& io, int32_t n, uint8_t b) {
  if (n == 1 || n == 2) {
    if (n == 2) io.WriteCodecByte(b);
    return;
  }
  io.WriteCodecByte(kRLEEscapeByte);
  io.WriteCodecByte(static_cast<uint8_t>(n));
}

}  // namespace

void CompressRLE(CodecIo& io) {
  uint8_t prevByte = 0;
  int32_t runCount = 0;
  bool inRun = false;
  bool firstByte = true;
  for (;;) {
    const uint8_t b = io.ReadCodecByte();
    if (io.EndOfInput()) {
      if (inRun) EmitRun(io, runCount, prevByte);
      return;
    }
    if (inRun) {
      if (b == prevByte && runCount < 255) {
        ++runCount;
      } else {
        EmitRun(io, runCount, prevByte);
        prevByte = b;
        if (b == kRLEEscapeByte)
          EmitRun(io, 0, kRLEEscapeByte);
        else
          io.WriteCodecByte(b);
        inRun = false;
      }
    } else {
      if (b == kRLEEscapeByte) {
        EmitRun(io, 0, kRLEEscapeByte);
      } else if (b == prevByte && !firstByte) {
        runCount = 2;
        inRun = true;
      } else {
        io.WriteCodecByte(b);
      }
      prevByte = b;
    }
    firstByte = false;
  }
}

void ExpandRLE(CodecIo& io) {
  uint8_t prevByte = 0;
  for (;;) {
    const uint8_t b = io.ReadCodecByte();
    if (io.EndOfInput()) return;
    if (b == kRLEEscapeByte) {
      // The count byte is taken as it comes, also at the end of the input
      // (a 0 then, which the driver learns was made up).
      const uint8_t n = io.ReadCodecByte();
      if (io.EndOfInput()) io.MissingByte();
      if (n == 0) {
        io.WriteCodecByte(kRLEEscapeByte);
      } else {
        for (int k = 1; k < n; ++k) io.WriteCodecByte(prevByte);
      }
    } else {
      io.WriteCodecByte(b);
    }
    prevByte = b;
  }
}

}  // namespace wux::codecs
