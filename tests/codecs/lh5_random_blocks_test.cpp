// LZH5 blocks whose codes no encoder of ours makes: random complete prefix
// codes with code words of up to 16 bits, single-symbol codes, long blocks,
// every position symbol with random extra bits. The blocks are written here
// from the symbols chosen, and the decoder must give back what those symbols
// spell and consume the stream to its last byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec_test_support.h"

namespace wux::test {
namespace {

constexpr int kCharCount = 510;
constexpr int kPositionCount = 14;

// Code lengths of a random complete prefix code over count of the symbols
// (count >= 2; 1 means a single-symbol code, all lengths 0). Leaves are
// split at random, deep ones more often, so long code words appear.
std::vector<uint8_t> RandomCode(int symbols, int count, std::mt19937& random) {
  std::vector<uint8_t> lengths(static_cast<size_t>(symbols), 0);
  if (count < 2) return lengths;
  std::vector<uint8_t> leaves{0};
  while (static_cast<int>(leaves.size()) < count) {
    // Pick a leaf that can still be split; prefer the deepest of two.
    size_t a = random() % leaves.size(), b = random() % leaves.size();
    size_t pick = leaves[a] >= leaves[b] ? a : b;
    if (leaves[pick] >= 16) pick = leaves[a] < 16 ? a : b;
    if (leaves[pick] >= 16) continue;
    const uint8_t depth = ++leaves[pick];
    leaves.push_back(depth);
  }
  std::vector<int> order(static_cast<size_t>(symbols));
  for (int s = 0; s < symbols; ++s) order[static_cast<size_t>(s)] = s;
  std::shuffle(order.begin(), order.end(), random);
  for (size_t i = 0; i < leaves.size(); ++i) lengths[static_cast<size_t>(order[i])] = leaves[i];
  return lengths;
}

// Canonical code words: by length, then by symbol.
std::vector<uint32_t> CodeWords(const std::vector<uint8_t>& lengths) {
  std::vector<uint32_t> words(lengths.size());
  uint32_t code = 0;
  for (int len = 1; len <= 16; ++len) {
    for (size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] == len) words[s] = code++;
    code <<= 1;
  }
  return words;
}

// The 3-bit form of a code length, 7 and up in unary after 111.
void PutAuxLength(BitString& b, int length) {
  if (length < 7) {
    b.Put(3, static_cast<uint32_t>(length));
    return;
  }
  b.Put(3, 7);
  for (int i = 7; i < length; ++i) b.Put(1, 1);
  b.Put(1, 0);
}

// The block's symbols and what they expand to, in a window that starts
// with 8192 spaces.
struct Model {
  std::vector<uint8_t> window = std::vector<uint8_t>(8192, ' ');
  size_t at = 0;
  Bytes out;
  void Byte(uint8_t c) {
    window[at] = c;
    at = (at + 1) & 8191;
    out.push_back(c);
  }
  void Copy(uint32_t distance, int length) {
    size_t from = (at - distance - 1) & 8191;
    for (int k = 0; k < length; ++k, from = (from + 1) & 8191) Byte(window[from]);
  }
};

// One block of symbols random over its codes; returns nothing, appends the
// bits to b and the expansion to model.
void WriteBlock(BitString& b, Model& model, uint32_t size, int chars, int positions, std::mt19937& random) {
  const std::vector<uint8_t> charLengths = RandomCode(kCharCount, chars, random);
  const std::vector<uint8_t> positionLengths = RandomCode(kPositionCount, positions, random);
  std::vector<int> charSymbols, positionSymbols;
  for (int s = 0; s < kCharCount; ++s)
    if (charLengths[static_cast<size_t>(s)] || chars == 1) charSymbols.push_back(s);
  for (int s = 0; s < kPositionCount; ++s)
    if (positionLengths[static_cast<size_t>(s)] || positions == 1) positionSymbols.push_back(s);
  if (chars == 1) charSymbols = {charSymbols[random() % charSymbols.size()]};
  if (positions == 1) positionSymbols = {positionSymbols[random() % positionSymbols.size()]};

  b.Put(16, size & 0xFFFF);
  // The code-length code: symbols 0 to 12 of 4 bits, 13 to 18 of 5 bits;
  // no zero run after the third.
  const std::vector<uint8_t> lengthLengths = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5};
  const std::vector<uint32_t> lengthWords = CodeWords(lengthLengths);
  b.Put(5, 19);
  for (int i = 0; i < 19; ++i) {
    PutAuxLength(b, lengthLengths[static_cast<size_t>(i)]);
    if (i == 2) b.Put(2, 0);
  }
  if (chars == 1) {
    b.Put(9, 0).Put(9, static_cast<uint32_t>(charSymbols[0]));
  } else {
    int last = kCharCount;
    while (charLengths[static_cast<size_t>(last - 1)] == 0) --last;
    b.Put(9, static_cast<uint32_t>(last));
    for (int s = 0; s < last; ++s) {
      const int c = charLengths[static_cast<size_t>(s)] ? charLengths[static_cast<size_t>(s)] + 2 : 0;
      b.Put(lengthLengths[static_cast<size_t>(c)], lengthWords[static_cast<size_t>(c)]);
    }
  }
  if (positions == 1) {
    b.Put(4, 0).Put(4, static_cast<uint32_t>(positionSymbols[0]));
  } else {
    int last = kPositionCount;
    while (positionLengths[static_cast<size_t>(last - 1)] == 0) --last;
    b.Put(4, static_cast<uint32_t>(last));
    for (int s = 0; s < last; ++s) PutAuxLength(b, positionLengths[static_cast<size_t>(s)]);
  }
  const std::vector<uint32_t> charWords = CodeWords(charLengths);
  const std::vector<uint32_t> positionWords = CodeWords(positionLengths);
  for (uint32_t i = 0; i < size; ++i) {
    const auto c = static_cast<size_t>(charSymbols[random() % charSymbols.size()]);
    b.Put(charLengths[c], charWords[c]);
    if (c < 256) {
      model.Byte(static_cast<uint8_t>(c));
      continue;
    }
    const auto j = static_cast<uint32_t>(positionSymbols[random() % positionSymbols.size()]);
    b.Put(positionLengths[j], positionWords[j]);
    uint32_t distance = j;
    if (j > 1) {
      const uint32_t extra = random() & ((1u << (j - 1)) - 1);
      b.Put(static_cast<int>(j) - 1, extra);
      distance = (1u << (j - 1)) + extra;
    }
    model.Copy(distance, static_cast<int>(c) - 253);
  }
}

TEST(Lzh5RandomBlocks, DecodeToWhatTheirSymbolsSpell) {
  std::mt19937 random(2024);
  const struct {
    uint32_t size;
    int chars;
    int positions;
  } shapes[] = {
      {3000, 510, 14}, {3000, 300, 14}, {3000, 40, 6}, {20000, 510, 14}, {2000, 2, 2},
      {500, 1, 14},    {500, 3, 1},     {400, 510, 1}, {65536, 200, 9},  {1, 510, 14},
  };
  for (int round = 0; round < 4; ++round) {
    BitString b;
    Model model;
    for (const auto& shape : shapes) WriteBlock(b, model, shape.size, shape.chars, shape.positions, random);
    const Bytes stream = b.ToBytes();
    const auto size = static_cast<int32_t>(model.out.size());
    const RunResult run = RunCodec(TCompressionMethod::coLZH5, stream, true, size);
    ASSERT_EQ(run.output.size(), model.out.size()) << round;
    ASSERT_TRUE(run.output == model.out)
        << round << ": first difference at byte "
        << std::mismatch(run.output.begin(), run.output.end(), model.out.begin()).first - run.output.begin();
    EXPECT_EQ(run.use.Consumed, static_cast<int64_t>(stream.size())) << round;
  }
}

}  // namespace
}  // namespace wux::test
