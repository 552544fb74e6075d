/*
 * Builds the byte strings that the archive tests feed to the reader, the checker and the set
 * writer. RawArchive assembles an archive from header fields taken exactly as given, so tests can
 * write wrong sizes or checksums, while BuiltArchive runs the real WriteArchive. TextData and
 * NoiseData give repeatable compressible and incompressible data. The set pieces each join an
 * encoded fixed-size block header to its payload, so a test concatenates SetHeader, ScanBlock and
 * ArcBlock in stream order and passes the result to WriteSegments.
 */
#include "archive_fixtures.h"

#include <cstring>
#include <random>

#include "archive/archive_format.h"
#include "archive/set_writer.h"
#include "platform/stream.h"

namespace wux::test {

// Each byte counts as unsigned 0..255 and the sum wraps modulo 2^32; for example "ab" gives 97 +
// 98 = 195.
uint32_t ByteSum(const std::string& bytes) {
  uint32_t sum = 0;
  for (unsigned char c : bytes) sum += c;
  return sum;
}

std::string RawArchive(const std::vector<RawEntry>& entries, int32_t totalSize, const std::string& methodID,
                       uint8_t archiveType) {
  TArchiveHeader h;
  std::memcpy(h.Magic, kArchiveMagic, 5);
  // Only the first three bytes of methodID are copied into the header.
  std::memcpy(h.MethodID, methodID.data(), 3);
  int32_t sum = 0;
  for (const auto& e : entries) sum += e.expandedSize < 0 ? static_cast<int32_t>(e.data.size()) : e.expandedSize;
  h.TotalSize = totalSize < 0 ? sum : totalSize;
  h.ArchiveType = archiveType;
  // The header is encoded into a zero-filled buffer of its fixed size.
  std::string out(TArchiveHeader::kSize, '\0');
  h.Encode(reinterpret_cast<uint8_t*>(out.data()));
  for (const auto& e : entries) {
    TEntryHeader eh;
    eh.NameLength = static_cast<int16_t>(e.name.size());
    eh.FileDate = e.fileDate;
    eh.Attributes = e.attributes;
    eh.ExpandedSize = e.expandedSize < 0 ? static_cast<int32_t>(e.data.size()) : e.expandedSize;
    eh.CompressedSize = static_cast<int32_t>(e.data.size());
    eh.Method = e.method;
    // Any checksum other than -1, even a wrong one, is written unchanged; this is how tests build
    // entries that fail their test.
    eh.Checksum = e.checksum == -1 ? static_cast<int32_t>(ByteSum(e.data)) : e.checksum;
    eh.LockState = e.lockState;
    std::string raw(TEntryHeader::kSize, '\0');
    eh.Encode(reinterpret_cast<uint8_t*>(raw.data()));
    // CompressedSize is always data's length, so each entry is its header, then the name bytes
    // with no terminator, then exactly the data.
    out += raw + e.name + e.data;
  }
  return out;
}

std::string BuiltArchive(const std::vector<std::pair<std::string, std::string>>& files, TCompressionMethod method,
                         int32_t key) {
  std::vector<ArchiveMember> members;
  for (const auto& [name, data] : files) {
    ArchiveMember m;
    m.StoredName = name;
    m.Data = data;
    // Fixed values equal to RawEntry's defaults keep built archives identical from run to run.
    m.FileDate = 0x5A210000;
    m.Attributes = 0x20;
    members.push_back(m);
  }
  MemoryStream out;
  ArchiveWriteOptions options;
  options.Method = method;
  options.Key = key;
  WriteArchive(out, members, options);
  return std::string(out.Data().begin(), out.Data().end());
}

std::string TextData(size_t size) {
  static const char* words[] = {"setup ", "install ", "folder ", "the ", "disk ", "archive ", "file\r\n", "wux "};
  std::string s;
  // The index formula picks the word; the loop stops once s reaches size and resize trims the last
  // word. For example i = 0 gives "setup " and i = 1 gives index 7, "file\r\n".
  for (size_t i = 0; s.size() < size; ++i) s += words[(i * 7 + i / 3) % 8];
  s.resize(size);
  return s;
}

std::string NoiseData(size_t size, uint32_t seed) {
  // The same seed yields the same bytes on every run; the cast keeps the low 8 bits of each
  // output.
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

namespace {
template <class Block>
std::string Encoded(const Block& b) {
  // Works for any block type with a kSize constant and an Encode method.
  std::string raw(Block::kSize, '\0');
  b.Encode(reinterpret_cast<uint8_t*>(raw.data()));
  return raw;
}
}  // namespace

std::string SetHeader(uint16_t arcCount, uint8_t flags) {
  TSegHeader h;
  h.ArcCount = arcCount;
  h.Flags = flags;
  return Encoded(h);
}

std::string ScanBlock(const std::string& templ, const std::string& listingArchive, int32_t recordLength,
                      uint8_t arcFlags) {
  TSegScanHeader s;
  s.TemplateLength = static_cast<uint16_t>(templ.size());
  s.ArcFlags = arcFlags;
  s.RecordLength = recordLength;
  s.ListingSize = static_cast<int32_t>(listingArchive.size());
  // The lengths recorded in the header are taken from the strings appended after it, so they
  // always match.
  return Encoded(s) + templ + listingArchive;
}

std::string ArcBlock(uint16_t sequence, const std::string& archive) {
  TSegArcHeader a;
  a.Sequence = sequence;
  a.ArcSize = static_cast<int32_t>(archive.size());
  return Encoded(a) + archive;
}

std::string ListingArchive(const std::vector<std::string>& names, int32_t recordLength) {
  std::string listing;
  for (const auto& n : names) {
    // Each name is cut or NUL-padded to exactly recordLength bytes; for example "AB" with 4 gives
    // "AB\0\0".
    std::string record = n.substr(0, static_cast<size_t>(recordLength));
    record.resize(static_cast<size_t>(recordLength), '\0');
    listing += record;
  }
  // The listing is stored as one LZH5 member named LIST.TXT.
  return BuiltArchive({{"LIST.TXT", listing}}, TCompressionMethod::coLZH5);
}

int WriteSegments(const std::string& dir, const std::string& base, const std::string& logical, int64_t segmentSize) {
  SegmentWriter writer(dir, base, segmentSize);
  // The whole stream is written in one call; Finish must come before Segments is read.
  writer.WriteBuffer(logical.data(), static_cast<int32_t>(logical.size()));
  writer.Finish();
  return static_cast<int>(writer.Segments().size());
}

}  // namespace wux::test
