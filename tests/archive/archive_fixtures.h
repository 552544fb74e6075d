#pragma once
// Small archives and sets built inside the tests.

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/seg_format.h"
#include "codecs/compression_method.h"

namespace wux::test {

// One entry of a hand-made archive: every header field as given.
struct RawEntry {
  std::string name;
  std::string data;
  int32_t expandedSize = -1;  // -1: the size of data
  uint8_t method = 0;
  int32_t checksum = -1;  // -1: the byte sum of data
  int32_t lockState = 0;
  int32_t fileDate = 0x5A210000;  // 2025-01-01 00:00:00
  int16_t attributes = 0x20;
};

uint32_t ByteSum(const std::string& bytes);
// A hand-made archive: header then the entries exactly as given.
std::string RawArchive(const std::vector<RawEntry>& entries, int32_t totalSize = -1,
                       const std::string& methodID = "NON", uint8_t archiveType = 1);
// An archive written by WriteArchive from in-memory members.
std::string BuiltArchive(const std::vector<std::pair<std::string, std::string>>& files,
                         TCompressionMethod method = TCompressionMethod::coLZH5, int32_t key = 0);
// Text and binary test data of the given size.
std::string TextData(size_t size);
std::string NoiseData(size_t size, uint32_t seed = 1);

// Pieces of a logical set stream, to be cut into segments.
std::string SetHeader(uint16_t arcCount, uint8_t flags = 0);
std::string ScanBlock(const std::string& templ, const std::string& listingArchive, int32_t recordLength,
                      uint8_t arcFlags = 0);
std::string ArcBlock(uint16_t sequence, const std::string& archive);
// The listing archive of the given names, records of recordLength bytes.
std::string ListingArchive(const std::vector<std::string>& names, int32_t recordLength);
// Writes the logical stream as segments dir\base.001... of segmentSize
// bytes each; returns their count.
int WriteSegments(const std::string& dir, const std::string& base, const std::string& logical, int64_t segmentSize);

}  // namespace wux::test
