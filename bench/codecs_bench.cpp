// Throughput of each codec through the driver, in MB/s of uncompressed data.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "codecs/codec_driver.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 4 MiB of mixed data: word text, structured binary records, a little noise.
const Bytes& Sample() {
  // Built once on the first call and shared by every benchmark; the fixed seed 42 makes the same 4
  // MiB on every run.
  static const Bytes data = [] {
    static const char* const kWords[] = {"the ",    "setup ",  "program ",    "installs ", "files ", "into ",
                                         "a ",      "folder ", "on ",         "disk ",     "and ",   "Windows ",
                                         "copies ", "of ",     "archive\r\n", "segment "};
    std::mt19937 random(42);
    Bytes out;
    while (out.size() < (4u << 20)) {
      // Each block of 2000 items picks a kind from 0 to 7: kinds 0 to 4 (five in eight) give
      // words, 5 and 6 give records, 7 gives single noise bytes.
      const int kind = static_cast<int>(random() % 8);
      for (int i = 0; i < 2000; ++i) {
        if (kind < 5) {
          for (const char* p = kWords[random() % 16]; *p; ++p) out.push_back(static_cast<uint8_t>(*p));
        } else if (kind < 7) {
          const auto next = [&random] { return static_cast<uint32_t>(random()); };
          // A 16-byte record: the item index, an address on a 16-byte step among 64 values, a
          // number below 256 and a zero, each written little-endian.
          const uint32_t record[4] = {static_cast<uint32_t>(i), 0x00401000u + 16 * (next() % 64), next() % 256, 0};
          for (uint32_t v : record)
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
        } else {
          out.push_back(static_cast<uint8_t>(random()));
        }
      }
    }
    // The last block overshoots the 4 MiB mark, so the sample is cut back to exactly 4194304
    // bytes.
    out.resize(4u << 20);
    return out;
  }();
  return data;
}

int32_t Run(wux::TCompressionMethod method, const Bytes& input, bool expanding, int32_t destSize, Bytes* output) {
  wux::MemoryStream source(input);
  wux::MemoryStream dest;
  wux::CodecSettings settings;
  // A large negative Reserve, the same way the codec fuzzer's round trip sets it to leave room for
  // a stream that grows.
  settings.Reserve = -(1 << 30);
  int32_t checksum = 0;
  const int32_t written = wux::ProcessStream(settings, dest, source, static_cast<int32_t>(input.size()), destSize,
                                             method, checksum, expanding, false);
  // The packed bytes are kept only when asked for; the return value is the count written, the
  // compressed size when encoding.
  if (output) *output = dest.TakeData();
  return written;
}

void Encode(benchmark::State& state, wux::TCompressionMethod method) {
  const Bytes& input = Sample();
  int32_t size = 0;
  // Assigning inside DoNotOptimize keeps the call from being dropped, and size keeps the last
  // result for the ratio below.
  for (auto _ : state) benchmark::DoNotOptimize(size = Run(method, input, false, 0, nullptr));
  // Both directions count the 4 MiB uncompressed sample per iteration, so MB/s is comparable
  // between encode and decode.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
  // Compressed over uncompressed size: 1.5 MiB packed from 4 MiB gives 0.375.
  state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(input.size());
}

void Decode(benchmark::State& state, wux::TCompressionMethod method) {
  const Bytes& original = Sample();
  Bytes packed;
  // Packing happens once before the timed loop, so only decoding is measured; destSize is the
  // original size to expand to.
  Run(method, original, false, 0, &packed);
  for (auto _ : state)
    benchmark::DoNotOptimize(Run(method, packed, true, static_cast<int32_t>(original.size()), nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(original.size()));
}

// Each method gets an encode and a decode benchmark, reported in milliseconds.
BENCHMARK_CAPTURE(Encode, lh5, wux::TCompressionMethod::coLZH5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, lh5, wux::TCompressionMethod::coLZH5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, lh1, wux::TCompressionMethod::coLZH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, lh1, wux::TCompressionMethod::coLZH)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, rle, wux::TCompressionMethod::coRLE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, rle, wux::TCompressionMethod::coRLE)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
