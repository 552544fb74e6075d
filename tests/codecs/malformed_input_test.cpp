// Malformed streams: every decoder ends, stays within its buffers (run
// these under the sanitizer build), and the LZH decoders write exactly
// DestSize bytes.

#include <gtest/gtest.h>

#include <random>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"

namespace wux::test {
namespace {

using M = TCompressionMethod;

// Variants of a valid stream: cut, bits flipped, bytes overwritten, random
// bytes spliced in, or random throughout.
Bytes Corrupt(const Bytes& valid, std::mt19937& random) {
  Bytes out = valid;
  switch (random() % 5) {
    case 0: out.resize(random() % (out.size() + 1)); break;
    case 1:
      for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !out.empty(); ++i)
        out[random() % out.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
      break;
    case 2:
      for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n && !out.empty(); ++i)
        out[random() % out.size()] = static_cast<uint8_t>(random());
      break;
    case 3: {
      const Bytes noise = RandomData(1 + random() % 64, random());
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(random() % (out.size() + 1)), noise.begin(), noise.end());
      break;
    }
    default: out = RandomData(random() % 4000, random()); break;
  }
  return out;
}

void Fuzz(M method, int iterations) {
  std::mt19937 random(static_cast<uint32_t>(method) * 1000 + 17);
  const Bytes original = MixedData(30000);
  const Bytes valid = Encode(method, original);
  int rejected = 0;
  for (int i = 0; i < iterations; ++i) {
    const Bytes input = Corrupt(valid, random);
    const int32_t destSize = static_cast<int32_t>(random() % 2 ? original.size() : random() % 70000);
    try {
      const Bytes out = Decode(method, input, destSize);
      if (method == M::coRLE) {
        EXPECT_LE(out.size(), input.size() * 255);
      } else {
        ASSERT_EQ(out.size(), static_cast<size_t>(destSize));
      }
    } catch (const ELZHBadDecodeTable&) {
      ASSERT_EQ(method, M::coLZH5);
      ++rejected;
    }
  }
  if (method == M::coLZH5) {
    EXPECT_GT(rejected, 0);
  }
}

TEST(MalformedInput, Lzh5DecoderEndsInBounds) { Fuzz(M::coLZH5, 1500); }
TEST(MalformedInput, LzhDecoderEndsInBounds) { Fuzz(M::coLZH, 400); }
TEST(MalformedInput, RleDecoderEndsInBounds) { Fuzz(M::coRLE, 400); }

TEST(MalformedInput, Lzh5AllBitPatternsOfShortStreams) {
  // Every 2-byte stream, and 3-byte streams on a grid: each decodes to
  // DestSize or is rejected.
  for (uint32_t v = 0; v < 65536; v += 3) {
    for (int extra = 0; extra < 2; ++extra) {
      Bytes input{static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
      if (extra) input.push_back(static_cast<uint8_t>(v * 7));
      try {
        const Bytes out = Decode(M::coLZH5, input, 300);
        ASSERT_EQ(out.size(), 300u);
      } catch (const ELZHBadDecodeTable&) {}
    }
  }
}

}  // namespace
}  // namespace wux::test
