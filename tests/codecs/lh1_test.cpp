// The LZH adaptive decoder and encoder: the initial tree's codes, the
// position code, the encoder's choices, and round trips across rebuilds.

#include <gtest/gtest.h>

#include <random>

#include "codec_test_support.h"
#include "codecs/lh1_adaptive_tree.h"

namespace wux::test {
namespace {

constexpr auto kLZH = TCompressionMethod::coLZH;
using codecs::lh1::AdaptiveTree;

// Writes symbols with the adaptive code, as a reference for the encoder's
// stream: the code of a symbol is read from its leaf up to the root.
class SymbolWriter {
public:
  SymbolWriter& Symbol(int s) {
    std::string code;
    for (int k = tree_.LeafOf(s); k != codecs::lh1::kRoot; k = tree_.Parent(k))
      code.insert(code.begin(), '0' + (k & 1));
    bits_.Put(code);
    tree_.Update(s);
    return *this;
  }
  SymbolWriter& Match(int length, int position) {
    Symbol(length + 253);
    const auto& pc = codecs::lh1::PositionCodeTables();
    const int v = position >> 6;
    bits_.Put(pc.length[v], pc.code[v] >> (8 - pc.length[v])).Put(6, static_cast<uint32_t>(position & 63));
    return *this;
  }
  Bytes ToBytes() const { return bits_.ToBytes(); }

private:
  AdaptiveTree tree_;
  BitString bits_;
};

TEST(LzhEncoder, SingleByteVector) {
  EXPECT_EQ(Encode(kLZH, {0x41}), (Bytes{0xE6, 0x80}));  // 111001101, padded
  EXPECT_TRUE(Encode(kLZH, {}).empty());
}

TEST(LzhDecoder, InitialTreeCodes) {
  const struct {
    std::string bits;
    Bytes expected;
  } cases[] = {
      {"00000000", {116}},
      {"111111111", {115}},
      {"110001100", {0}},
      {"111001101", {0x41}},
      // Symbol 313 is a match of 60 bytes; position 0 repeats the previous
      // byte, a space of the pre-filled window.
      {"11000101 000 000000", Bytes(60, ' ')},
  };
  for (const auto& c : cases) {
    const auto size = static_cast<int32_t>(c.expected.size());
    EXPECT_EQ(Decode(kLZH, BitString().Put(c.bits).ToBytes(), size), c.expected) << c.bits;
  }
}

TEST(LzhPositionCode, CanonicalCodeOfTheUpperSixBits) {
  const auto& pc = codecs::lh1::PositionCodeTables();
  const struct {
    int v, length, code;
  } cases[] = {{0, 3, 0b000},      {1, 4, 0b0010},      {2, 4, 0b0011},     {3, 4, 0b0100},
               {4, 5, 0b01010},    {11, 5, 0b10001},    {12, 6, 0b100100},  {23, 6, 0b101111},
               {24, 7, 0b1100000}, {48, 8, 0b11110000}, {63, 8, 0b11111111}};
  for (const auto& c : cases) {
    EXPECT_EQ(pc.length[c.v], c.length) << c.v;
    EXPECT_EQ(pc.code[c.v] >> (8 - c.length), c.code) << c.v;
  }
  uint32_t space = 0;
  for (int v = 0; v < 64; ++v) space += 1u << (8 - pc.length[v]);
  EXPECT_EQ(space, 256u);
  for (int b = 0; b < 256; ++b) {
    const int v = pc.decodeValue[b];
    EXPECT_EQ(b >> (8 - pc.length[v]), pc.code[v] >> (8 - pc.length[v])) << b;
    EXPECT_EQ(pc.decodeLength[b], pc.length[v]);
  }
}

TEST(LzhEncoder, GreedyChoices) {
  // A run of 100 equal bytes: one literal, then matches at position 0.
  EXPECT_EQ(Encode(kLZH, Bytes(100, 'x')), SymbolWriter().Symbol('x').Match(60, 0).Match(39, 0).ToBytes());
  // Two equal bytes stay literals.
  EXPECT_EQ(Encode(kLZH, ToBytes("qq")), SymbolWriter().Symbol('q').Symbol('q').ToBytes());
  // Of equally long matches, the most recent is coded.
  EXPECT_EQ(Encode(kLZH, ToBytes("abcXabcYabcZ")), SymbolWriter()
                                                       .Symbol('a')
                                                       .Symbol('b')
                                                       .Symbol('c')
                                                       .Symbol('X')
                                                       .Match(3, 3)
                                                       .Symbol('Y')
                                                       .Match(3, 3)
                                                       .Symbol('Z')
                                                       .ToBytes());
  // Leading spaces match into the pre-filled window before the data.
  EXPECT_EQ(Encode(kLZH, ToBytes("          ab")), SymbolWriter().Match(10, 0).Symbol('a').Symbol('b').ToBytes());
}

TEST(LzhDecoder, TruncatedInputStillFillsDestSize) {
  const Bytes text = MixedData(50000);
  const Bytes packed = Encode(kLZH, text);
  for (size_t keep : {size_t{0}, size_t{3}, packed.size() / 2, packed.size() - 1}) {
    const Bytes out = Decode(kLZH, Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(keep)), 50000);
    EXPECT_EQ(out.size(), 50000u) << keep;
  }
}

TEST(LzhCodec, RoundTripsAroundEveryBoundary) {
  for (size_t size : {1u, 2u, 3u, 59u, 60u, 61u, 4035u, 4036u, 4096u, 4097u, 8191u, 8192u, 8193u}) {
    for (const Bytes& data : {TextData(size), RandomData(size), RunsData(size), Bytes(size, ' ')}) {
      ASSERT_EQ(Decode(kLZH, Encode(kLZH, data), static_cast<int32_t>(size)), data) << size;
    }
  }
}

TEST(LzhCodec, RoundTripsAcrossTreeRebuilds) {
  // 40000 random bytes are about 40000 literals: past the first rebuild at
  // the 32455th symbol; the mixed data crosses many.
  for (const Bytes& data : {RandomData(40000), MixedData(400000), Bytes(200000, 0x94)}) {
    ASSERT_EQ(Decode(kLZH, Encode(kLZH, data), static_cast<int32_t>(data.size())), data) << data.size();
  }
}

TEST(LzhAdaptiveTree, TwoLevelStepsFollowTheTreeThroughMovesAndRebuilds) {
  // Every step the table gives must be the one two walks down Child() give,
  // after any run of updates: skewed symbols move nodes often, and 300000 of
  // them rebuild the tree several times.
  using namespace codecs::lh1;
  AdaptiveTree tree;
  std::mt19937 random(7);
  std::geometric_distribution<int> skewed(0.02);
  for (int n = 1; n <= 300000; ++n) {
    tree.Update(skewed(random) % kSymbolCount);
    if (n % 1009 != 0) continue;
    const uint16_t* child = tree.Child();
    for (int pair = 0; pair < kRoot; pair += 2) {
      for (int bits = 0; bits < 4; ++bits) {
        const int first = child[pair + (bits >> 1)];
        const int expected = first >= kNodeCount ? first - kNodeCount + kOneLevelLeaf : child[first + (bits & 1)];
        ASSERT_EQ(tree.TwoLevels()[2 * pair + bits], expected) << "after " << n << " updates, pair " << pair;
      }
    }
  }
}

}  // namespace
}  // namespace wux::test
