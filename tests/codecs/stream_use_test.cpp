// What a decoding run reports of its input (bytes consumed, bytes there
// were), the cut of a last match at the expanded size, and the limit on
// input made up past the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"

namespace wux::test {
namespace {

using M = TCompressionMethod;

uint32_t Sum(const Bytes& data) { return std::accumulate(data.begin(), data.end(), 0u); }

// An LZH5 block of one symbol: its character/length code and its position
// code are single symbols (count fields 0), so every symbol takes no bits.
Bytes Lzh5SingleSymbolBlock(uint32_t size, uint32_t charSymbol) {
  return BitString().Put(16, size).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, charSymbol).Put(4, 0).Put(4, 0).ToBytes();
}

// A stream from another encoder may end with a match that runs past the
// stated size: the run writes exactly the size, and says how much it cut.
TEST(StreamUse, LastMatchIsCutAtTheExpandedSize) {
  const struct {
    const char* what;
    M method;
    Bytes stream;
    int32_t destSize;
    int64_t cut;
  } cases[] = {
      {"lh5: one match of 10", M::coLZH5, Lzh5SingleSymbolBlock(1, 256 + 7), 5, 5},
      {"lh5: one match of 10, whole", M::coLZH5, Lzh5SingleSymbolBlock(1, 256 + 7), 10, 0},
      {"lh5: matches of 256, two and a bit", M::coLZH5, Lzh5SingleSymbolBlock(3, 509), 513, 255},
      // Symbol 313, position 0: 60 spaces of the pre-filled window.
      {"lh1: one match of 60", M::coLZH, BitString().Put("11000101 000 000000").ToBytes(), 1, 59},
      {"lh1: one match of 60, one byte short", M::coLZH, BitString().Put("11000101 000 000000").ToBytes(), 59, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = RunCodec(c.method, c.stream, true, c.destSize);
    EXPECT_EQ(run.output, Bytes(static_cast<size_t>(c.destSize), ' '));
    EXPECT_EQ(run.written, c.destSize);
    EXPECT_EQ(static_cast<uint32_t>(run.checksum), Sum(run.output));
    EXPECT_EQ(run.use.OutputCut, c.cut);
    EXPECT_EQ(run.use.ReadPastEnd(), 0);
  }
}

// A source that gives one byte per read: a decoder never has bytes buffered
// ahead of the one it takes, so it decodes symbol by symbol.
class OneByteReads final : public Stream {
public:
  explicit OneByteReads(Bytes data) : memory_(std::move(data)) {}
  int32_t Read(void* buffer, int32_t count) override { return memory_.Read(buffer, std::min(count, 1)); }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return memory_.Seek(offset, origin); }

private:
  MemoryStream memory_;
};

// A run stopped at an expanded size short of the stream's own stops at the
// symbol that reaches it, however much input it had buffered: the same
// output, input consumed and cut as a run fed one byte at a time.
TEST(StreamUse, ShortExpandedSizeStopsAtTheSameSymbolWithInputBufferedAhead) {
  const Bytes data = MixedData(30000);
  for (M method : {M::coLZH5, M::coLZH}) {
    const Bytes packed = Encode(method, data);
    for (int32_t destSize = 1; destSize < 30000; destSize += destSize < 3000 ? 1 : 97) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(method) << " size " << destSize);
      const RunResult buffered = RunCodec(method, packed, true, destSize);
      OneByteReads source(packed);
      MemoryStream dest;
      int32_t checksum = 0;
      StreamUse use;
      ProcessStream({}, dest, source, static_cast<int32_t>(packed.size()), destSize, method, checksum, true, false,
                    &use);
      ASSERT_EQ(buffered.output, dest.Data());
      ASSERT_EQ(buffered.use.Consumed, use.Consumed);
      ASSERT_EQ(buffered.use.OutputCut, use.OutputCut);
    }
  }
}

// Whole streams are consumed to their last byte, however they end; bytes
// after them are left over. Made-up input never passes 2 bytes (the bit
// readers' look-ahead), so a limit of 2 stops no whole stream.
TEST(StreamUse, WholeStreamsAreConsumedExactly) {
  CodecSettings settings;
  settings.MissingByteLimit = 2;
  for (M method : {M::coLZH5, M::coLZH, M::coRLE}) {
    for (size_t size : {1u, 2u, 9u, 100u, 4097u, 8193u, 70000u}) {
      for (const Bytes& data : {TextData(size), RandomData(size), RunsData(size), MixedData(size)}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(method) << " size " << size);
        const Bytes packed = Encode(method, data);
        const auto destSize = static_cast<int32_t>(data.size());
        const RunResult whole = RunCodec(method, packed, true, destSize, settings);
        ASSERT_EQ(whole.output, data);
        ASSERT_EQ(whole.use.Consumed, static_cast<int64_t>(packed.size()));
        ASSERT_EQ(whole.use.Available, static_cast<int64_t>(packed.size()));
        if (method == M::coRLE) continue;  // RLE reads to the end of its input
        for (size_t extra : {1u, 3u, 9000u}) {
          Bytes padded = packed;
          padded.resize(packed.size() + extra, 0x5A);
          const RunResult run = RunCodec(method, padded, true, destSize, settings);
          ASSERT_EQ(run.output, data);
          ASSERT_EQ(run.use.LeftOver(), static_cast<int64_t>(extra));
          ASSERT_EQ(run.use.ReadPastEnd(), 0);
        }
      }
    }
  }
}

// A source that ends before the size it was given to the driver: what it
// had is what was available.
TEST(StreamUse, SourceShorterThanItsSize) {
  const Bytes data = TextData(5000);
  const Bytes packed = Encode(M::coLZH5, data);
  const Bytes cut(packed.begin(), packed.begin() + 100);
  MemoryStream source(cut);
  MemoryStream dest;
  int32_t checksum = 0;
  StreamUse use;
  ProcessStream({}, dest, source, static_cast<int32_t>(packed.size()), 5000, M::coLZH5, checksum, true, false, &use);
  EXPECT_EQ(use.Available, 100);
  EXPECT_GT(use.ReadPastEnd(), 0);
  EXPECT_EQ(dest.Data().size(), 5000u);
}

// Ten bytes of LZH5 claiming 2 GB: with a limit the run stops soon after
// the input ends, and says where.
TEST(StreamUse, MissingByteLimitStopsARunOnMadeUpInput) {
  const Bytes bomb{0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  for (M method : {M::coLZH5, M::coLZH}) {
    CodecSettings settings;
    settings.MissingByteLimit = 16;
    MemoryStream source(bomb);
    MemoryStream dest;
    int32_t checksum = 0;
    StreamUse use;
    try {
      ProcessStream(settings, dest, source, 10, INT32_MAX, method, checksum, true, false, &use);
      ADD_FAILURE() << "not stopped";
    } catch (const ECodecInputEnded& e) {
      EXPECT_STREQ(e.what(), "input ended at least 15 bytes early");
    }
    // 17 bytes made up, of which the bit buffer may still hold 2 unused.
    EXPECT_TRUE(use.Stopped);
    EXPECT_EQ(use.ReadPastEnd(), 15);
    EXPECT_LT(dest.Size(), 1 << 20);
  }
}

}  // namespace
}  // namespace wux::test
