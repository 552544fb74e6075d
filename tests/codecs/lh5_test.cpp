// The LZH5 decoder and encoder: the format's vectors, hand-built blocks,
// rejected tables, and round trips over the sizes that matter.

#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"

namespace wux::test {
namespace {

constexpr auto kLZH5 = TCompressionMethod::coLZH5;

// A block whose three codes are single symbols (count fields 0): its
// symbols take no bits at all.
BitString& SingleSymbolBlock(BitString& b, uint32_t size, int charSymbol, int positionSymbol) {
  return b.Put(16, size)
      .Put(5, 0)
      .Put(5, 0)
      .Put(9, 0)
      .Put(9, static_cast<uint32_t>(charSymbol))
      .Put(4, 0)
      .Put(4, static_cast<uint32_t>(positionSymbol));
}

// Code-length code in which symbols 3 and 4 (lengths 1 and 2) have 1-bit
// codes '0' and '1'.
BitString& LengthCode34(BitString& b) { return b.Put(5, 5).Put("000 000 000 00 001 001"); }
// Code-length code in which symbols 2 (a run of 20 or more zeros) and 3
// (length 1) have the codes '0' and '1'.
BitString& LengthCode23(BitString& b) { return b.Put(5, 4).Put("000 000 001 00 001"); }

Bytes Expand(const BitString& bits, int32_t destSize) { return Decode(kLZH5, bits.ToBytes(), destSize); }

void ExpectBadTable(const BitString& bits, int32_t destSize = 10) {
  try {
    Expand(bits, destSize);
    ADD_FAILURE() << "accepted";
  } catch (const ELZHBadDecodeTable& e) {
    EXPECT_STREQ(e.what(), "Bad decode table in archive!");
  }
}

TEST(Lzh5Encoder, OneByteIsASevenByteBlock) {
  // Size 1, single-symbol codes (0/0, 0/'A', 0/0), no symbol bits.
  EXPECT_EQ(Encode(kLZH5, {0x41}), (Bytes{0x00, 0x01, 0x00, 0x00, 0x04, 0x10, 0x00}));
  BitString b;
  SingleSymbolBlock(b, 1, 0x41, 0);
  EXPECT_EQ(Encode(kLZH5, {0x41}), b.ToBytes());
}

TEST(Lzh5Encoder, EmptyInputWritesNothing) { EXPECT_TRUE(Encode(kLZH5, {}).empty()); }

TEST(Lzh5Decoder, SingleSymbolBlocks) {
  BitString literal;
  SingleSymbolBlock(literal, 1000, 'q', 0);
  EXPECT_EQ(Expand(literal, 1000), Bytes(1000, 'q'));

  // A match at the very start copies the spaces of the pre-filled window.
  BitString match;
  SingleSymbolBlock(match, 1, 256 + 7, 0);
  EXPECT_EQ(Expand(match, 10), Bytes(10, ' '));

  // A block size field of 0 stands for 65536 symbols.
  BitString big;
  SingleSymbolBlock(big, 0, 'x', 0);
  SingleSymbolBlock(big, 1, 'y', 0);
  Bytes expected(65536, 'x');
  expected.push_back('y');
  EXPECT_EQ(Expand(big, 65537), expected);
}

TEST(Lzh5Decoder, CanonicalCodesFromCodeLengths) {
  // Character lengths 2, 2, 1: symbol 2 is '0', symbol 0 '10', symbol 1 '11'.
  BitString b;
  b.Put(16, 5);
  LengthCode34(b).Put(9, 3).Put("1 1 0");
  b.Put(4, 0).Put(4, 0);
  b.Put("0 10 11 0 11");
  EXPECT_EQ(Expand(b, 5), (Bytes{2, 0, 1, 2, 1}));
}

// A block with literal 0 ('0') and match length 3 ('1'), and the given
// position code after it.
BitString LiteralAndMatchBlock(uint32_t size, const std::string& positionCode) {
  BitString b;
  b.Put(16, size);
  LengthCode23(b).Put(9, 257).Put("1").Put("0").Put(9, 255 - 20).Put("1");
  b.Put(positionCode);
  return b;
}

TEST(Lzh5Decoder, Distances) {
  // Distance value 0 repeats the previous byte.
  BitString repeat = LiteralAndMatchBlock(3, "0000 0000");
  repeat.Put("0 1 1");
  EXPECT_EQ(Expand(repeat, 7), Bytes(7, 0));
  // Position symbol 13 with 12 extra bits of 1: distance value 8191, the
  // oldest byte of the window (a space at the start).
  BitString oldest = LiteralAndMatchBlock(2, "0000 1101");
  oldest.Put("0 1").Put(12, 0xFFF);
  EXPECT_EQ(Expand(oldest, 4), (Bytes{0, ' ', ' ', ' '}));
}

TEST(Lzh5Decoder, TwoLengthOneSymbolsPassOneFails) {
  BitString two;
  two.Put(16, 4);
  LengthCode34(two).Put(9, 2).Put("0 0");  // lengths 1, 1
  two.Put(4, 0).Put(4, 0).Put("0 1 1 0");
  EXPECT_EQ(Expand(two, 4), (Bytes{0, 1, 1, 0}));

  BitString one;
  one.Put(16, 1).Put(5, 4).Put("000 000 000 00 001");  // one code length of 1
  ExpectBadTable(one);
}

TEST(Lzh5Decoder, RejectsTablesOutsideTheFormat) {
  const auto withLengthCode34 = [](int charCount, const std::string& charCodes) {
    BitString b;
    b.Put(16, 1);
    LengthCode34(b).Put(9, static_cast<uint32_t>(charCount)).Put(charCodes).Put(4, 0).Put(4, 0).Put(16, 0);
    return b;
  };
  // Over-full codes: three, or four, lengths of 1 (the latter's weighted
  // sum is a multiple of 65536).
  ExpectBadTable(withLengthCode34(3, "000"));
  ExpectBadTable(withLengthCode34(4, "0000"));
  // A character count above 510.
  ExpectBadTable(withLengthCode34(511, std::string(511, '0')));
  // A code length above 16 in the unary form (7 + 10 more one bits).
  BitString unary;
  unary.Put(16, 1).Put(5, 1).Put("111 1111111111 0").Put(32, 0);
  ExpectBadTable(unary);
  // A zero run past the end of the character lengths.
  BitString run;
  run.Put(16, 1);
  LengthCode23(run).Put(9, 500).Put("0").Put(9, 511).Put(32, 0);
  ExpectBadTable(run);
  // Single-symbol values outside the codes.
  BitString badChar;
  badChar.Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 510).Put(8, 0);
  ExpectBadTable(badChar);
  BitString badLength;
  badLength.Put(16, 1).Put(5, 0).Put(5, 19).Put(32, 0);
  ExpectBadTable(badLength);
  BitString badPosition;
  badPosition.Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'a').Put(4, 0).Put(4, 14);
  ExpectBadTable(badPosition);
}

TEST(Lzh5Decoder, EmptyCodesFailOnlyWhenUsed) {
  // Character lengths all 0 (three single zeros through a one-symbol code).
  BitString noChars;
  noChars.Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 3).Put(4, 0).Put(4, 0).Put(16, 0);
  ExpectBadTable(noChars);
  // Position lengths all 0: literals decode, a match does not.
  BitString literals = LiteralAndMatchBlock(2, "0010 000 000");
  literals.Put("0 0");
  EXPECT_EQ(Expand(literals, 2), (Bytes{0, 0}));
  BitString match = LiteralAndMatchBlock(2, "0010 000 000");
  match.Put("0 1").Put(16, 0);
  ExpectBadTable(match);
}

TEST(Lzh5Decoder, TruncatedInputStillFillsDestSize) {
  // Zero bits follow the end of the input; a cut inside a block header may
  // also leave a table that does not pass.
  const Bytes text = MixedData(60000);
  const Bytes packed = Encode(kLZH5, text);
  for (size_t keep : {size_t{0}, size_t{1}, size_t{7}, packed.size() / 3, packed.size() / 2, packed.size() - 8}) {
    const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep));
    Bytes out;
    try {
      out = Decode(kLZH5, cut, 60000);
    } catch (const ELZHBadDecodeTable&) {
      EXPECT_NE(keep, 0u);
      EXPECT_NE(keep, packed.size() - 8);
      continue;
    }
    EXPECT_EQ(out.size(), 60000u) << keep;
    EXPECT_NE(out, text) << keep;
  }
}

TEST(Lzh5Codec, RoundTripsAroundEveryBoundary) {
  const size_t sizes[] = {1,    2,    3,    4,     255,   256,   257,   258,   7935,  7936, 7937,
                          8191, 8192, 8193, 16128, 16129, 16384, 16385, 24320, 65536, 70000};
  for (size_t size : sizes) {
    for (const Bytes& data : {TextData(size), RandomData(size), RunsData(size), Bytes(size, 'a')}) {
      const Bytes packed = Encode(kLZH5, data);
      ASSERT_EQ(Decode(kLZH5, packed, static_cast<int32_t>(size)), data) << size;
    }
  }
}

TEST(Lzh5Codec, RoundTripsLongInputs) {
  // Many blocks, buffer moves every 8192 bytes, matches at the longest
  // distance the encoder reaches (8191: the position 8192 back has just
  // left the trie), long runs and incompressible stretches.
  Bytes periodic = RandomData(8191, 9);
  for (int i = 0; i < 3; ++i) periodic.insert(periodic.end(), periodic.begin(), periodic.begin() + 8191);
  for (const Bytes& data : {MixedData(700000), periodic, Bytes(300000, 0), RandomData(200000)}) {
    const Bytes packed = Encode(kLZH5, data);
    ASSERT_EQ(Decode(kLZH5, packed, static_cast<int32_t>(data.size())), data) << data.size();
  }
  EXPECT_LT(Encode(kLZH5, periodic).size(), 8191u + 600);
  // 300 equal bytes: one literal and two matches.
  EXPECT_LE(Encode(kLZH5, Bytes(300, 'z')).size(), 16u);
}

TEST(Encoders, StreamsArePinned) {
  // The encoders' choices fix every bit of their output; this pins the
  // streams of a mixed sample so that a change to a match finder, the code
  // builder or the adaptive tree that alters them is noticed.
  const Bytes sample = MixedData(300000);
  const Bytes lh5 = Encode(kLZH5, sample);
  EXPECT_EQ(lh5.size(), 128535u);
  EXPECT_EQ(Digest(lh5), 0x2957FEACB061BCFDull);
  const Bytes lh1 = Encode(TCompressionMethod::coLZH, sample);
  EXPECT_EQ(lh1.size(), 131547u);
  EXPECT_EQ(Digest(lh1), 0xEE5509C63E8BC6E6ull);
}

}  // namespace
}  // namespace wux::test
