#include "codecs/codec_io.h"

#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "codecs/codec_errors.h"

namespace wux::codecs {

uint32_t ByteSum(const uint8_t* bytes, int32_t count) {
  uint32_t sum = 0;
  int32_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: the sum of absolute differences from zero.
  __m128i wide = _mm_setzero_si128();
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    wide = _mm_add_epi64(wide, _mm_sad_epu8(v, _mm_setzero_si128()));
  }
  sum = static_cast<uint32_t>(_mm_cvtsi128_si32(wide)) +
        static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(wide, 8)));
#endif
  for (; i < count; ++i) sum += bytes[i];
  return sum;
}

int32_t ProgressPercentage(int32_t done, int32_t total) {
  return total < 100001 ? done * 100 / total : done / (total / 100);
}

CodecIo::CodecIo(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, bool expanding,
                 bool locked)
    : dest_(dest),
      source_(source),
      in_(new uint8_t[kBufferSize]),
      out_(new uint8_t[kBufferSize]),
      sourceSize_(sourceSize),
      remaining_(sourceSize),
      missingLimit_(settings.MissingByteLimit < 0 ? INT64_MAX : settings.MissingByteLimit),
      budget_(expanding ? INT32_MAX
                        : static_cast<int32_t>(
                              std::clamp<int64_t>(int64_t{sourceSize} - settings.Reserve, INT32_MIN, INT32_MAX))),
      unlockInput_(expanding && settings.Key != 0 && locked),
      lockOutput_(!expanding && settings.Key != 0),
      onProgress_(settings.OnShowProgress) {
  const auto key = static_cast<uint32_t>(settings.Key);
  for (int i = 0; i < 4; ++i) keyBytes_[i] = static_cast<uint8_t>(key >> (8 * i));
}

uint32_t CodecIo::TakenSum() const {
  if (!unlockInput_) return ByteSum(in_.get(), inPos_);
  uint32_t sum = 0;
  for (int32_t i = 0; i < inPos_; ++i) sum += static_cast<uint8_t>(in_[i] ^ keyBytes_[(inKeyIndex_ + i) & 3]);
  return sum;
}

bool CodecIo::Refill() {
  // Every buffered byte has been taken: its sum is kept before the buffer
  // is reused.
  inSum_ += TakenSum();
  inKeyIndex_ = (inKeyIndex_ + inEnd_) & 3;
  takenBefore_ += inEnd_;
  inPos_ = inEnd_ = 0;
  endOfInput_ = true;
  if (remaining_ <= 0) return false;
  if (chunkSize_ > remaining_) chunkSize_ = remaining_;
  const int32_t n = source_.Read(in_.get(), chunkSize_);
  if (n <= 0) {
    // The source ended before SourceSize: it has nothing more to give, so
    // later reads do not ask it again.
    remaining_ = 0;
    sourceEnded_ = true;
    return false;
  }
  remaining_ -= n;
  delivered_ += n;
  inEnd_ = n;
  // The whole piece is unlocked at once; each byte gets the key byte of its
  // place in the stream.
  if (unlockInput_)
    for (int32_t i = 0; i < n; ++i) in_[i] ^= keyBytes_[(inKeyIndex_ + i) & 3];
  if (onProgress_) {
    done_ += n;
    int32_t percentage = ProgressPercentage(done_, done_ + remaining_);
    onProgress_(percentage);
    if (percentage == -1) return false;
  }
  // No yield of the time slice here or at a full output buffer: the
  // scheduler shares the processor anyway, and on a busy machine every yield
  // handed it to other programs for a whole slice, once for every 8 KiB read
  // and every 8 KiB written.
  endOfInput_ = false;
  return true;
}

int32_t CodecIo::ReadCodecBytes(uint8_t* bytes, int32_t count) {
  int32_t stored = 0;
  while (stored < count) {
    if (inPos_ == inEnd_ && !Refill()) break;
    const int32_t n = std::min(count - stored, inEnd_ - inPos_);
    std::memcpy(bytes + stored, in_.get() + inPos_, static_cast<size_t>(n));
    inPos_ += n;
    stored += n;
  }
  return stored;
}

void CodecIo::ThrowOverBudget() { throw EUnableToCompress(kUnableToCompressMessage); }

void CodecIo::ThrowInputEnded() {
  stopped_ = true;
  throw ECodecInputEnded(InputEndedMessage(Use()));
}

StreamUse CodecIo::Use() const {
  StreamUse use;
  // The unused bits in a bit buffer are the trailing bits of the bytes
  // loaded last; a byte with any of its bits used counts as consumed. A run
  // stopped on the way has not said how many bits it left: the most its
  // look-ahead holds is taken off.
  use.Consumed = Taken() + missing_ - (stopped_ ? kMaxLookAhead : unusedBits_ / 8);
  use.Stopped = stopped_;
  use.Available = sourceEnded_ ? delivered_ : std::max(0, sourceSize_);
  use.OutputCut = outputCut_;
  return use;
}

void CodecIo::FlushFullBuffer() {
  dest_.WriteBuffer(out_.get(), kBufferSize);
  outPos_ = 0;
}

void CodecIo::WriteCodecBytes(const uint8_t* bytes, int32_t count) {
  while (count > 0) {
    if (budget_ <= 0) ThrowOverBudget();
    if (outPos_ == kBufferSize) FlushFullBuffer();
    if (outPos_ == 0 && !lockOutput_ && count > kBufferSize && budget_ > kBufferSize) {
      // A whole piece with more bytes after it goes to the destination
      // straight from the caller's bytes: in the buffer it would be
      // written when the next byte came, which comes in this same call.
      dest_.WriteBuffer(bytes, kBufferSize);
      outSum_ += ByteSum(bytes, kBufferSize);
      budget_ -= kBufferSize;
      written_ += kBufferSize;
      bytes += kBufferSize;
      count -= kBufferSize;
      continue;
    }
    const int32_t n = std::min({count, budget_, kBufferSize - outPos_});
    uint8_t* out = out_.get() + outPos_;
    if (lockOutput_) {
      for (int32_t i = 0; i < n; ++i) out[i] = LockByte(bytes[i]);
    } else {
      std::memcpy(out, bytes, static_cast<size_t>(n));
    }
    outSum_ += ByteSum(out, n);
    budget_ -= n;
    written_ += n;
    outPos_ += n;
    bytes += n;
    count -= n;
  }
}

void CodecIo::FlushOutput() {
  if (outPos_ > 0) dest_.WriteBuffer(out_.get(), outPos_);
  outPos_ = 0;
}

}  // namespace wux::codecs
