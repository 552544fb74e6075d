// One decoder (FUZZ_METHOD: 1 RLE, 2 LZH adaptive, 4 LZH5) through the codec
// driver. Input: three bytes of DestSize (little-endian, taken modulo 64 KiB + 1),
// then the compressed stream. The decoder must end, stay in its buffers,
// write exactly DestSize (RLE: at most 255 bytes per input byte), and report
// the byte sum of what it wrote and the input there was. The rest of the
// input (up to 16 KiB) also goes through the encoder and back, which must
// give it unchanged with every compressed byte consumed.

#include <cstdint>
#include <vector>

#include "codecs/codec_driver.h"
#include "codecs/codec_errors.h"
#include "fuzz_support.h"

namespace {

using wux::TCompressionMethod;
constexpr auto kMethod = static_cast<TCompressionMethod>(FUZZ_METHOD);
constexpr int32_t kMaxDestSize = 1 << 16;

void Decode(const uint8_t* data, size_t size, int32_t destSize) {
  wux::MemoryStream source(std::vector<uint8_t>(data, data + size));
  wux::fuzz::CountingSink sink;
  int32_t checksum = 0;
  int32_t written = 0;
  wux::StreamUse use;
  try {
    written = wux::ProcessStream({}, sink, source, static_cast<int32_t>(size), destSize, kMethod, checksum, true, false,
                                 &use);
  } catch (const wux::ELZHBadDecodeTable&) {
    WUX_FUZZ_CHECK(kMethod == TCompressionMethod::coLZH5);
    return;
  }
  WUX_FUZZ_CHECK(written == sink.written);
  WUX_FUZZ_CHECK(static_cast<uint32_t>(checksum) == sink.sum);
  WUX_FUZZ_CHECK(use.Available == static_cast<int64_t>(size));
  WUX_FUZZ_CHECK(use.Consumed >= 0);
  if (kMethod == TCompressionMethod::coRLE) {
    WUX_FUZZ_CHECK(sink.written <= static_cast<int64_t>(size) * 255);
  } else {
    // Exactly the expanded size, whatever the input.
    WUX_FUZZ_CHECK(sink.written == destSize);
  }
}

void RoundTrip(const uint8_t* data, size_t size) {
  const auto n = static_cast<int32_t>(size);
  wux::MemoryStream plain(std::vector<uint8_t>(data, data + size));
  wux::MemoryStream packed;
  int32_t sum = 0;
  wux::CodecSettings settings;
  settings.Reserve = -(n + 65536);  // room for a stream that grows
  wux::ProcessStream(settings, packed, plain, n, 0, kMethod, sum, false, false);
  packed.SetPosition(0);
  wux::MemoryStream unpacked;
  int32_t back = 0;
  const auto packedSize = static_cast<int32_t>(packed.Size());
  wux::StreamUse use;
  wux::ProcessStream({}, unpacked, packed, packedSize, n, kMethod, back, true, false, &use);
  WUX_FUZZ_CHECK(back == sum);
  WUX_FUZZ_CHECK(unpacked.Data() == plain.Data());
  // A whole stream is consumed to its last byte.
  WUX_FUZZ_CHECK(use.Consumed == packedSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int32_t destSize = (data[0] | data[1] << 8 | data[2] << 16) % (kMaxDestSize + 1);
  Decode(data + 3, size - 3, destSize);
  if (size - 3 <= 16384) RoundTrip(data + 3, size - 3);
  return 0;
}
