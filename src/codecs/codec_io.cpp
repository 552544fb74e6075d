#include "codecs/codec_io.h"

#include <cstring>
#include <thread>

#include "codecs/codec_errors.h"

namespace wux::codecs {

int32_t ProgressPercentage(int32_t done, int32_t total) {
  return total < 100001 ? done * 100 / total : done / (total / 100);
}

CodecIo::CodecIo(const CodecSettings& settings, Stream& dest, Stream& source, int32_t sourceSize, bool expanding,
                 bool locked)
    : dest_(dest),
      source_(source),
      in_(new uint8_t[kBufferSize]),
      out_(new uint8_t[kBufferSize]),
      remaining_(sourceSize),
      budget_(expanding ? INT32_MAX
                        : static_cast<int32_t>(std::clamp<int64_t>(int64_t{sourceSize} - settings.Reserve,
                                                                   INT32_MIN, INT32_MAX))),
      unlockInput_(expanding && settings.Key != 0 && locked),
      lockOutput_(!expanding && settings.Key != 0),
      onProgress_(settings.OnShowProgress) {
  const auto key = static_cast<uint32_t>(settings.Key);
  for (int i = 0; i < 4; ++i) keyBytes_[i] = static_cast<uint8_t>(key >> (8 * i));
}

bool CodecIo::Refill() {
  endOfInput_ = true;
  if (remaining_ <= 0) return false;
  if (chunkSize_ > remaining_) chunkSize_ = remaining_;
  const int32_t n = source_.Read(in_.get(), chunkSize_);
  if (n <= 0) {
    // The source ended before SourceSize: it has nothing more to give, so
    // later reads do not ask it again.
    remaining_ = 0;
    return false;
  }
  remaining_ -= n;
  inPos_ = 0;
  inEnd_ = n;
  if (onProgress_) {
    done_ += n;
    int32_t percentage = ProgressPercentage(done_, done_ + remaining_);
    onProgress_(percentage);
    if (percentage == -1) return false;
  }
  std::this_thread::yield();
  endOfInput_ = false;
  return true;
}

int32_t CodecIo::ReadCodecBytes(uint8_t* bytes, int32_t count) {
  int32_t stored = 0;
  while (stored < count) {
    if (inPos_ == inEnd_ && !Refill()) break;
    const int32_t n = std::min(count - stored, inEnd_ - inPos_);
    const uint8_t* in = in_.get() + inPos_;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += in[i];
    inSum_ += sum;
    if (unlockInput_) {
      for (int32_t i = 0; i < n; ++i) bytes[stored + i] = LockByte(in[i]);
    } else {
      std::memcpy(bytes + stored, in, static_cast<size_t>(n));
    }
    inPos_ += n;
    stored += n;
  }
  return stored;
}

void CodecIo::ThrowOverBudget() { throw EUnableToCompress(kUnableToCompressMessage); }

void CodecIo::FlushFullBuffer() {
  std::this_thread::yield();
  dest_.WriteBuffer(out_.get(), kBufferSize);
  outPos_ = 0;
}

void CodecIo::WriteCodecBytes(const uint8_t* bytes, int32_t count) {
  while (count > 0) {
    if (budget_ <= 0) ThrowOverBudget();
    if (outPos_ == kBufferSize) FlushFullBuffer();
    const int32_t n = std::min({count, budget_, kBufferSize - outPos_});
    uint8_t* out = out_.get() + outPos_;
    if (lockOutput_) {
      for (int32_t i = 0; i < n; ++i) out[i] = LockByte(bytes[i]);
    } else {
      std::memcpy(out, bytes, static_cast<size_t>(n));
    }
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += out[i];
    outSum_ += sum;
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
