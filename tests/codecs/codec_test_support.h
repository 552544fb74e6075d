#pragma once
// Helpers of the codec tests: running the driver over byte vectors, sample
// data, hand-built bit streams and LHA level-0 archives.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codecs/codec_driver.h"
#include "platform/stream.h"
#include "support/lha_level0.h"

namespace wux::test {

using Bytes = std::vector<uint8_t>;

struct RunResult {
  Bytes output;
  int32_t checksum = 0;
  int32_t written = 0;
  StreamUse use;  // when expanding
};

// One ProcessStream run over memory streams; the source is the whole input.
RunResult RunCodec(TCompressionMethod method, const Bytes& input, bool expanding, int32_t destSize = 0,
                   const CodecSettings& settings = {}, bool locked = false);
// Compressing with no output budget to speak of (the stream may grow).
Bytes Encode(TCompressionMethod method, const Bytes& input, int32_t key = 0);
Bytes Decode(TCompressionMethod method, const Bytes& input, int32_t destSize, int32_t key = 0, bool locked = false);

// Sample data, the same on every run.
Bytes TextData(size_t size);
Bytes RandomData(size_t size, uint32_t seed = 1);
Bytes RunsData(size_t size, uint32_t seed = 2);
Bytes MixedData(size_t size);
Bytes ToBytes(const std::string& s);
// FNV-1a digest of a byte string.
uint64_t Digest(const Bytes& data);

// Bits appended most significant first; Bytes() pads the last byte with 0.
class BitString {
public:
  BitString& Put(int n, uint32_t value);
  // A string of '0' and '1' characters (other characters are skipped).
  BitString& Put(const std::string& bits);
  Bytes ToBytes() const;

private:
  std::vector<bool> bits_;
};

// A stream over memory that records the sizes of every read and write call.
class RecordingStream final : public Stream {
public:
  explicit RecordingStream(Bytes data = {}) : memory_(std::move(data)) {}
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return memory_.Seek(offset, origin); }
  const Bytes& Data() const { return memory_.Data(); }
  std::vector<int32_t> reads;   // sizes asked for
  std::vector<int32_t> writes;  // sizes written

private:
  MemoryStream memory_;
};

// The raw stream and original size of the first member of a level-0 archive.
std::optional<std::pair<Bytes, int32_t>> UnwrapLhaLevel0(const Bytes& archive);

}  // namespace wux::test
