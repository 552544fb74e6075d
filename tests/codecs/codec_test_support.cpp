/*
 * Drives the codec tests over memory: RunCodec feeds a whole byte vector to ProcessStream and
 * collects the output, checksum and byte count, and Encode and Decode fill in the key and reserve
 * for the common cases. The sample generators are seeded with fixed values, so each size gives the
 * same bytes on every run. BitString packs hand-written bits most significant first.
 * RecordingStream logs the size of each call before passing it to its memory stream, and
 * UnwrapLhaLevel0 takes the packed stream out of an LHA level-0 header.
 */
#include "codec_test_support.h"

#include <algorithm>
#include <random>

namespace wux::test {

RunResult RunCodec(TCompressionMethod method, const Bytes& input, bool expanding, int32_t destSize,
                   const CodecSettings& settings, bool locked) {
  MemoryStream source(input);
  MemoryStream dest;
  RunResult result;
  result.written = ProcessStream(settings, dest, source, static_cast<int32_t>(input.size()), destSize, method,
                                 result.checksum, expanding, locked, &result.use);
  result.output = dest.TakeData();
  return result;
}

Bytes Encode(TCompressionMethod method, const Bytes& input, int32_t key) {
  CodecSettings settings;
  settings.Key = key;
  // A large negative reserve lifts the output budget far above the input size, so incompressible
  // data does not raise EUnableToCompress.
  settings.Reserve = -(1 << 30);
  return RunCodec(method, input, false, 0, settings).output;
}

Bytes Decode(TCompressionMethod method, const Bytes& input, int32_t destSize, int32_t key, bool locked) {
  CodecSettings settings;
  settings.Key = key;
  return RunCodec(method, input, true, destSize, settings, locked).output;
}

Bytes TextData(size_t size) {
  static const char* const kWords[] = {"setup ",   "install ", "the ",     "disk ",    "folder ", "program ",
                                       "WINDOWS ", "file ",    "copy\r\n", "archive ", "of ",     "and ",
                                       "Start ",   "Menu ",    "key=",     "value\r\n"};
  // The fixed seed makes the text repeat exactly; the last word is cut off at size.
  std::mt19937 random(7);
  Bytes out;
  while (out.size() < size) {
    const char* word = kWords[random() % 16];
    for (const char* p = word; *p && out.size() < size; ++p) out.push_back(static_cast<uint8_t>(*p));
  }
  return out;
}

Bytes RandomData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(random());
  return out;
}

Bytes RunsData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes out;
  while (out.size() < size) {
    // One run in four uses 0x94, the byte that RLE expansion does not copy unchanged. Run lengths
    // are 1 to 300, and the random value is drawn a second time for the other runs.
    const uint8_t b = static_cast<uint8_t>(random() % 4 == 0 ? 0x94 : random());
    const size_t run = 1 + random() % 300;
    for (size_t i = 0; i < run && out.size() < size; ++i) out.push_back(b);
  }
  return out;
}

Bytes MixedData(size_t size) {
  Bytes out;
  size_t part = 0;
  while (out.size() < size) {
    // Pieces cycle through text, random and runs, with sizes of 3000 to 7000; for example, part 0
    // is 3000 text bytes, part 1 is 4000 random bytes with seed 1, and part 2 is 5000 runs bytes
    // with seed 2. The last piece is trimmed to fit.
    const size_t n = std::min<size_t>(size - out.size(), 3000 + 1000 * (part % 5));
    const Bytes piece = part % 3 == 0   ? TextData(n)
                        : part % 3 == 1 ? RandomData(n, static_cast<uint32_t>(part))
                                        : RunsData(n, static_cast<uint32_t>(part));
    out.insert(out.end(), piece.begin(), piece.end());
    ++part;
  }
  return out;
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

uint64_t Digest(const Bytes& data) {
  uint64_t h = 0xCBF29CE484222325ull;
  // Each byte is XORed in before the multiply, as FNV-1a requires.
  for (uint8_t b : data) h = (h ^ b) * 0x100000001B3ull;
  return h;
}

BitString& BitString::Put(int n, uint32_t value) {
  for (int i = n - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
  return *this;
}

BitString& BitString::Put(const std::string& bits) {
  for (char c : bits)
    if (c == '0' || c == '1') bits_.push_back(c == '1');
  return *this;
}

Bytes BitString::ToBytes() const {
  // The number of bytes is rounded up; 10 bits make 2 bytes, and bit 0 is mask 0x80 of byte 0.
  Bytes out((bits_.size() + 7) / 8);
  for (size_t i = 0; i < bits_.size(); ++i)
    if (bits_[i]) out[i / 8] = static_cast<uint8_t>(out[i / 8] | (0x80 >> (i % 8)));
  return out;
}

int32_t RecordingStream::Read(void* buffer, int32_t count) {
  reads.push_back(count);
  return memory_.Read(buffer, count);
}

int32_t RecordingStream::Write(const void* buffer, int32_t count) {
  writes.push_back(count);
  return memory_.Write(buffer, count);
}

namespace {

uint32_t GetLe(const Bytes& in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return v;
}

}  // namespace

std::optional<std::pair<Bytes, int32_t>> UnwrapLhaLevel0(const Bytes& archive) {
  // The level byte at offset 20 must be 0. Byte 0 holds the header length after the first two
  // bytes, and offsets 7 and 11 hold the packed and original sizes; a packed size that runs past
  // the buffer gives nullopt.
  if (archive.size() < 24 || archive[20] != 0) return std::nullopt;
  const size_t start = 2 + static_cast<size_t>(archive[0]);
  const uint32_t packed = GetLe(archive, 7, 4);
  const uint32_t size = GetLe(archive, 11, 4);
  if (start + packed > archive.size()) return std::nullopt;
  return std::pair{Bytes(archive.begin() + static_cast<std::ptrdiff_t>(start),
                         archive.begin() + static_cast<std::ptrdiff_t>(start + packed)),
                   static_cast<int32_t>(size)};
}

}  // namespace wux::test
