#pragma once
// The state of one codec run: buffered byte input and output, byte sums, key
// locking, the progress hook and the output budget. The codecs read and write
// only through this object; the per-byte operations are inline and never
// allocate.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "codecs/codec_driver.h"

namespace wux::codecs {

class CodecIo {
public:
  static constexpr int32_t kBufferSize = 8192;
  // The most bytes a decoder's bit buffer loads ahead of the bits it uses.
  static constexpr int kMaxLookAhead = 2;

  // Expanding: budget 2147483647, input unlocked when Key != 0 and locked.
  // Compressing: budget SourceSize - Reserve, output locked when Key != 0.
  CodecIo(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, bool expanding, bool locked);
  CodecIo(const CodecIo&) = delete;
  CodecIo& operator=(const CodecIo&) = delete;

  // The next source byte, unlocked; 0 with EndOfInput() set when none could
  // be had (end of the input, or a refill cancelled through the progress hook).
  uint8_t ReadCodecByte() {
    if (inPos_ == inEnd_ && !Refill()) return 0;
    return in_[inPos_++];
  }
  bool EndOfInput() const { return endOfInput_; }
  // Reads up to count bytes exactly as that many ReadCodecByte calls would,
  // stopping at the first that finds no byte (EndOfInput() is then set and
  // nothing is stored for it). Returns the bytes stored.
  int32_t ReadCodecBytes(uint8_t* bytes, int32_t count);

  // Bytes already in the input buffer (unlocked): taking them never refills,
  // so bit readers may load them ahead of need without changing what the run
  // does.
  int32_t Buffered() const { return inEnd_ - inPos_; }
  uint8_t TakeBufferedByte() { return in_[inPos_++]; }
  const uint8_t* BufferedBytes() const { return in_.get() + inPos_; }
  // Takes n of the buffered bytes at once (n <= Buffered()).
  void SkipBuffered(int32_t n) { inPos_ += n; }

  // Source bytes taken so far by ReadCodecByte(s) and the buffered-byte
  // calls.
  int64_t Taken() const { return takenBefore_ + inPos_; }
  // A decoder that found no byte where it wanted one goes on with a zero
  // byte in its place and says so here; past the run's limit this raises
  // ECodecInputEnded.
  void MissingByte() {
    if (++missing_ > missingLimit_) ThrowInputEnded();
  }
  // A decoder's last word: the bits it loaded into its bit buffer and never
  // used, and the bytes of its last match it cut at the expanded size.
  void EndDecoding(int unusedBits, int64_t outputCut) {
    unusedBits_ = unusedBits;
    outputCut_ = outputCut;
  }
  // How the run used its input so far.
  StreamUse Use() const;

  void WriteCodecByte(uint8_t b) {
    if (budget_ <= 0) ThrowOverBudget();
    --budget_;
    if (outPos_ == kBufferSize) FlushFullBuffer();
    if (lockOutput_) b = LockByte(b);
    out_[outPos_++] = b;
    outSum_ += b;
    ++written_;
  }
  // The same as WriteCodecByte for each of the count bytes, in order.
  void WriteCodecBytes(const uint8_t* bytes, int32_t count);

  uint8_t LockByte(uint8_t b) {
    b ^= keyBytes_[keyIndex_];
    keyIndex_ = (keyIndex_ + 1) & 3;
    return b;
  }

  // The byte sum of the source bytes taken so far, as they were before unlocking.
  uint32_t InSum() const { return inSum_ + TakenSum(); }
  uint32_t OutSum() const { return outSum_; }
  int32_t Written() const { return written_; }

  // Writes what is left in the output buffer to the destination.
  void FlushOutput();

private:
  bool Refill();
  // The sum of the buffered bytes taken since the last refill, locked again
  // where the buffer was unlocked.
  uint32_t TakenSum() const;
  [[noreturn]] static void ThrowOverBudget();
  [[noreturn]] void ThrowInputEnded();
  void FlushFullBuffer();

  Stream& dest_;
  Stream& source_;
  std::unique_ptr<uint8_t[]> in_;
  std::unique_ptr<uint8_t[]> out_;
  int32_t inPos_ = 0;
  int32_t inEnd_ = 0;
  int32_t outPos_ = 0;
  int32_t sourceSize_;
  int32_t remaining_;
  int64_t takenBefore_ = 0;   // bytes of the earlier input buffers, all taken
  int64_t delivered_ = 0;     // bytes the source has given
  bool sourceEnded_ = false;  // the source gave nothing before sourceSize was read
  int64_t missing_ = 0;
  int64_t missingLimit_;
  int unusedBits_ = 0;
  int64_t outputCut_ = 0;
  int32_t chunkSize_ = kBufferSize;
  int32_t done_ = 0;
  int32_t budget_;
  int32_t written_ = 0;
  uint32_t inSum_ = 0;
  uint32_t outSum_ = 0;
  uint8_t keyBytes_[4];
  int keyIndex_ = 0;
  // The key byte of the first byte in the input buffer.
  int inKeyIndex_ = 0;
  bool endOfInput_ = false;
  bool stopped_ = false;  // at the limit of made-up input
  bool unlockInput_;
  bool lockOutput_;
  TShowProgressEvent onProgress_;
};

// The wrapping sum of count bytes.
uint32_t ByteSum(const uint8_t* bytes, int32_t count);

// Percentage of done out of total bytes, as the progress hook receives it.
int32_t ProgressPercentage(int32_t done, int32_t total);

}  // namespace wux::codecs
