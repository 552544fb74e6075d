// The codec driver: buffering, sums, key locking, progress and cancel, the
// output budget and dispatch.

#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_io.h"

namespace wux::test {
namespace {

using M = TCompressionMethod;

uint32_t Sum(const Bytes& data) {
  uint32_t s = 0;
  for (uint8_t b : data) s += b;
  return s;
}

// RLE expansion of bytes without 0x94 copies them unchanged: a plain pipe
// through the driver.
Bytes PlainBytes(size_t size) {
  Bytes data = RandomData(size, 5);
  for (auto& b : data)
    if (b == 0x94) b = 0x95;
  return data;
}

TEST(CodecDriver, SourceSizeZeroReadsNothing) {
  RecordingStream source(ToBytes("abc"));
  MemoryStream dest;
  int32_t checksum = -1;
  EXPECT_EQ(ProcessStream({}, dest, source, 0, 5, M::coLZH5, checksum, true, false), 5);
  EXPECT_TRUE(source.reads.empty());
  // The decoder then reads zero bits: one block of the literal 0.
  EXPECT_EQ(dest.Data(), Bytes(5, 0));
  EXPECT_EQ(checksum, 0);
}

TEST(CodecDriver, DestSizeZeroReadsNothing) {
  // The LZH decoders stop at DestSize before reading anything.
  for (M method : {M::coLZH5, M::coLZH}) {
    RecordingStream source(Bytes{1, 2, 3});
    MemoryStream dest;
    int32_t checksum = 1;
    EXPECT_EQ(ProcessStream({}, dest, source, 3, 0, method, checksum, true, false), 0);
    EXPECT_TRUE(source.reads.empty());
    EXPECT_EQ(checksum, 0);
  }
}

TEST(CodecDriver, ReadsAtMostOneBufferAndNeverPastSourceSize) {
  RecordingStream source(PlainBytes(30000));
  MemoryStream dest;
  int32_t checksum = 0;
  ProcessStream({}, dest, source, 20000, 0, M::coRLE, checksum, true, false);
  EXPECT_EQ(source.reads, (std::vector<int32_t>{8192, 8192, 3616}));
  EXPECT_EQ(source.Position(), 20000);
  EXPECT_EQ(dest.Data(), Bytes(source.Data().begin(), source.Data().begin() + 20000));
}

TEST(CodecDriver, WritesWholeBuffersAndTheRestAtTheEnd) {
  for (const auto& [size, writes] : std::vector<std::pair<size_t, std::vector<int32_t>>>{
           {0, {}}, {1, {1}}, {8191, {8191}}, {8192, {8192}}, {8193, {8192, 1}}, {20000, {8192, 8192, 3616}}}) {
    const Bytes input = PlainBytes(size);
    MemoryStream source(input);
    RecordingStream dest;
    int32_t checksum = 0;
    const int32_t written =
        ProcessStream({}, dest, source, static_cast<int32_t>(size), 0, M::coRLE, checksum, true, false);
    EXPECT_EQ(written, static_cast<int32_t>(size));
    EXPECT_EQ(dest.writes, writes) << size;
    EXPECT_EQ(dest.Data(), input);
    EXPECT_EQ(static_cast<uint32_t>(checksum), Sum(input));
  }
}

TEST(CodecDriver, ChecksumIsTheByteSumOfTheUncompressedSide) {
  const Bytes input = TextData(50000);
  CodecSettings settings;
  settings.Key = 0x12345678;
  for (M method : {M::coRLE, M::coLZH, M::coLZH5}) {
    settings.Reserve = -100000;
    const RunResult packed = RunCodec(method, input, false, 0, settings);
    EXPECT_EQ(static_cast<uint32_t>(packed.checksum), Sum(input));
    EXPECT_EQ(packed.written, static_cast<int32_t>(packed.output.size()));
    settings.Reserve = 0;
    const RunResult unpacked = RunCodec(method, packed.output, true, 50000, settings, true);
    EXPECT_EQ(unpacked.output, input);
    EXPECT_EQ(static_cast<uint32_t>(unpacked.checksum), Sum(input));
  }
}

TEST(CodecDriver, ChecksumWrapsAt32Bits) {
  // 16843010 bytes of 0xFF sum to 2^32 + 254.
  const Bytes input(16843010, 0xFF);
  EXPECT_EQ(static_cast<uint32_t>(RunCodec(M::coRLE, input, false, 0, {}).checksum), 254u);
}

TEST(CodecDriver, KeyLocksEveryCompressedByteInStreamOrder) {
  const Bytes input = TextData(3000);
  const int32_t key = static_cast<int32_t>(0xA1B2C3D4);
  const uint8_t keyBytes[4] = {0xD4, 0xC3, 0xB2, 0xA1};
  for (M method : {M::coRLE, M::coLZH, M::coLZH5}) {
    const Bytes plain = Encode(method, input);
    const Bytes locked = Encode(method, input, key);
    ASSERT_EQ(plain.size(), locked.size());
    for (size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(locked[k], plain[k] ^ keyBytes[k % 4]) << k;
    // Every run starts with the key's first byte again.
    EXPECT_EQ(Encode(method, input, key), locked);
    EXPECT_EQ(Decode(method, locked, 3000, key, true), input);
    // Not marked locked, or no key: the bytes are taken as they are.
    EXPECT_EQ(Decode(method, plain, 3000, key, false), input);
    EXPECT_EQ(Decode(method, plain, 3000, 0, true), input);
  }
}

// Reading a run of bytes at once is the same as reading them one by one:
// the same bytes, unlocked, the same sum, and the same stop at the end.
TEST(CodecDriver, BulkReadsMatchByteReads) {
  const Bytes input = RandomData(20000, 9);
  CodecSettings settings;
  settings.Key = static_cast<int32_t>(0x01020304);
  MemoryStream oneSource(input), bulkSource(input), dest;
  const auto size = static_cast<int32_t>(input.size());
  codecs::CodecIo one(settings, dest, oneSource, size, true, true);
  codecs::CodecIo bulk(settings, dest, bulkSource, size, true, true);
  Bytes byByte;
  for (;;) {
    const uint8_t b = one.ReadCodecByte();
    if (one.EndOfInput()) break;
    byByte.push_back(b);
  }
  Bytes inBulk(input.size() + 10);
  int32_t got = 0;
  for (int32_t ask : {3, 8190, 1, 10000}) got += bulk.ReadCodecBytes(inBulk.data() + got, ask);
  EXPECT_FALSE(bulk.EndOfInput());
  got += bulk.ReadCodecBytes(inBulk.data() + got, 10000);  // more than is left
  EXPECT_TRUE(bulk.EndOfInput());
  inBulk.resize(static_cast<size_t>(got));
  EXPECT_EQ(inBulk, byByte);
  EXPECT_EQ(bulk.InSum(), one.InSum());
  EXPECT_EQ(bulk.InSum(), Sum(input));
  EXPECT_NE(byByte, input);  // the key was applied
}

TEST(CodecDriver, ProgressReportsThePercentageOfTheInputRead) {
  EXPECT_EQ(codecs::ProgressPercentage(8192, 250000), 3);
  EXPECT_EQ(codecs::ProgressPercentage(50, 100), 50);
  EXPECT_EQ(codecs::ProgressPercentage(100000, 100000), 100);
  EXPECT_EQ(codecs::ProgressPercentage(100001, 100001), 100);

  std::vector<int32_t> seen;
  CodecSettings settings;
  settings.OnShowProgress = [&](int32_t& p) { seen.push_back(p); };
  RunCodec(M::coRLE, PlainBytes(250000), true, 0, settings);
  ASSERT_EQ(seen.size(), 31u);  // one call per refill
  EXPECT_EQ(seen.front(), 3);
  EXPECT_EQ(seen.back(), 100);
}

TEST(CodecDriver, CancelOnTheFirstRefill) {
  CodecSettings settings;
  int calls = 0;
  settings.OnShowProgress = [&](int32_t& p) {
    ++calls;
    p = -1;
  };
  const Bytes text = TextData(20000);
  // RLE stops at once, in both directions.
  EXPECT_TRUE(RunCodec(M::coRLE, text, true, 0, settings).output.empty());
  EXPECT_TRUE(RunCodec(M::coRLE, text, false, 0, settings).output.empty());
  // LZH5 reads zero bits from then on: DestSize bytes of 0, no further reads.
  calls = 0;
  RecordingStream source(Encode(M::coLZH5, text));
  MemoryStream dest;
  int32_t checksum = 0;
  ProcessStream(settings, dest, source, static_cast<int32_t>(source.Data().size()), 20000, M::coLZH5, checksum, true,
                false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(source.reads.size(), 1u);
  EXPECT_EQ(dest.Data(), Bytes(20000, 0));
  // LZH adaptive: the buffered bytes read as zeros, so the first symbol is
  // the one whose initial code is all zeros (116, 't').
  const Bytes lzh = RunCodec(M::coLZH, Encode(M::coLZH, text), true, 20000, settings).output;
  ASSERT_GE(lzh.size(), 20000u);
  EXPECT_EQ(lzh[0], 't');
}

TEST(CodecDriver, CancelLaterInTheRun) {
  // RLE compression stops at the cancelled refill, writing its pending run.
  Bytes input = PlainBytes(30000);
  for (size_t i = 8180; i < 8192; ++i) input[i] = 'Z';
  input[8192] = 'Y';
  CodecSettings settings;
  int calls = 0;
  settings.OnShowProgress = [&](int32_t& p) {
    if (++calls == 2) p = -1;
  };
  const RunResult r = RunCodec(M::coRLE, input, false, 0, settings);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Decode(M::coRLE, r.output, 0), Bytes(input.begin(), input.begin() + 8192));

  // LZH adaptive decoding goes on: after the cancelled refill's bytes (read
  // as zeros) the next refill runs normally and the source is read to its end.
  const Bytes text = RandomData(40000);
  const Bytes packed = Encode(M::coLZH, text);
  calls = 0;
  settings.OnShowProgress = [&](int32_t& p) {
    if (++calls == 1) p = -1;
  };
  RecordingStream source(packed);
  MemoryStream dest;
  int32_t checksum = 0;
  ProcessStream(settings, dest, source, static_cast<int32_t>(packed.size()), 4000000, M::coLZH, checksum, true, false);
  EXPECT_GT(calls, 1);
  EXPECT_EQ(source.Position(), static_cast<int64_t>(packed.size()));
  EXPECT_NE(Bytes(dest.Data().begin(), dest.Data().begin() + 40000), text);
}

TEST(CodecDriver, OutputBudgetRaisesUnableToCompress) {
  const Bytes random = RandomData(100000);
  for (M method : {M::coRLE, M::coLZH, M::coLZH5}) {
    MemoryStream source(random);
    RecordingStream dest;
    int32_t checksum = 12345;
    try {
      ProcessStream({}, dest, source, 100000, 0, method, checksum, false, false);
      ADD_FAILURE() << "no exception";
    } catch (const EUnableToCompress& e) {
      EXPECT_STREQ(e.what(), "Could not compress data");
    }
    EXPECT_EQ(checksum, 12345);  // not assigned
    // Whole buffers went out; the 1696 bytes still buffered did not.
    EXPECT_EQ(dest.Data().size(), 12u * 8192);
  }
  // The reserve lowers the budget; compressible data fits.
  CodecSettings settings;
  settings.Reserve = 1000;
  const Bytes text = TextData(100000);
  EXPECT_LT(RunCodec(M::coLZH5, text, false, 0, settings).written, 99000);
  settings.Reserve = 99990;
  EXPECT_THROW(RunCodec(M::coLZH5, text, false, 0, settings), EUnableToCompress);
}

TEST(CodecDriver, OtherMethodsRunNoCodec) {
  for (int method : {0, 3, 5, 255}) {
    RecordingStream source(TextData(100));
    RecordingStream dest;
    int32_t checksum = 77;
    for (bool expanding : {true, false}) {
      EXPECT_EQ(ProcessStream({}, dest, source, 100, 100, static_cast<M>(method), checksum, expanding, false), 0);
      EXPECT_EQ(checksum, 0);
    }
    EXPECT_TRUE(source.reads.empty());
    EXPECT_TRUE(dest.writes.empty());
  }
}

TEST(CodecDriver, ShortSourceIsNoError) {
  // SourceSize larger than the stream: the codec sees the end of the input.
  const Bytes text = TextData(5000);
  const Bytes packed = Encode(M::coLZH5, text);
  MemoryStream source(packed);
  MemoryStream dest;
  int32_t checksum = 0;
  ProcessStream({}, dest, source, 1 << 20, 5000, M::coLZH5, checksum, true, false);
  EXPECT_EQ(dest.Data(), text);
}

}  // namespace
}  // namespace wux::test
