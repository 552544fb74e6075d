// The RLE codec's vectors and round trips.

#include <gtest/gtest.h>

#include "codec_test_support.h"

namespace wux::test {
namespace {

constexpr auto kRLE = TCompressionMethod::coRLE;

Bytes Repeat(uint8_t b, size_t n) { return Bytes(n, b); }
// Joins the parts in order.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The escape byte is 0x94: a run of three or more becomes byte, 0x94, length; shorter runs stay
// literal; every 0x94 becomes 0x94 0x00, even in a run. A run of 258 splits into 255 and 3; 256
// leaves one literal X.
TEST(RleCodec, EncoderVectors) {
  const struct {
    Bytes input;
    Bytes expected;
  } cases[] = {
      {{}, {}},
      {{0x94}, {0x94, 0x00}},
      {{0x00, 0x01}, {0x00, 0x01}},
      {{0x00, 0x00, 0x00}, {0x00, 0x94, 0x03}},
      {{0x41, 0x41}, {0x41, 0x41}},
      {{0x41, 0x41, 0x41}, {0x41, 0x94, 0x03}},
      {{0x41, 0x41, 0x41, 0x94}, {0x41, 0x94, 0x03, 0x94, 0x00}},
      {{0x94, 0x94, 0x94}, {0x94, 0x00, 0x94, 0x00, 0x94, 0x00}},
      {{0x41, 0x41, 0x41, 0x42}, {0x41, 0x94, 0x03, 0x42}},
      {{0x41, 0x41, 0x42, 0x42, 0x42}, {0x41, 0x41, 0x42, 0x94, 0x03}},
      {Repeat('X', 255), {'X', 0x94, 0xFF}},
      {Repeat('X', 256), {'X', 0x94, 0xFF, 'X'}},
      {Repeat('X', 257), {'X', 0x94, 0xFF, 'X', 'X'}},
      {Repeat('X', 258), {'X', 0x94, 0xFF, 'X', 0x94, 0x03}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(kRLE, c.input), c.expected) << c.input.size();
    // Decoding is passed 0 as the size, yet yields the whole input, so the length comes from the
    // stream.
    EXPECT_EQ(Decode(kRLE, c.expected, 0), c.input) << c.input.size();
  }
}

// The count after 0x94 is the run's whole length, counting the byte already written: 'A' then 0x04
// adds three copies. Before any output the repeated byte is 0.
TEST(RleCodec, DecoderVectors) {
  const struct {
    Bytes input;
    Bytes expected;
  } cases[] = {
      {{0x94}, {0x94}},                                // lone escape at the end
      {{'A', 0x94, 0x01}, {'A'}},                      // never written: no further copy
      {{'A', 0x94, 0x02}, {'A', 'A'}},                 // never written: one further copy
      {{0x94, 0x03}, {0x00, 0x00}},                    // a run pair at the start repeats 0
      {{0x94, 0x00, 0x94, 0x03}, {0x94, 0x94, 0x94}},  // after an escape pair: 0x94
      {{'A', 0x94, 0x04, 'B'}, {'A', 'A', 'A', 'A', 'B'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(kRLE, c.input, 0), c.expected);
}

TEST(RleCodec, RoundTrips) {
  // Sizes on both sides of 8192.
  for (size_t size : {1u, 2u, 8191u, 8192u, 8193u, 100000u}) {
    for (const Bytes& data : {RunsData(size), TextData(size), RandomData(size)}) {
      const Bytes packed = Encode(kRLE, data);
      ASSERT_EQ(Decode(kRLE, packed, 0), data) << size;
    }
  }
  // Ten 0x94 bytes between runs must come out as ten escape pairs without merging into the
  // neighbouring runs.
  const Bytes runs = Cat({Repeat(7, 1000), Repeat(0x94, 10), Repeat(8, 3)});
  EXPECT_EQ(Decode(kRLE, Encode(kRLE, runs), 0), runs);
}

}  // namespace
}  // namespace wux::test
