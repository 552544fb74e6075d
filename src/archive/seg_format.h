#pragma once
// Blocks of a segmented install set: the segment identification block at
// the start of every segment file, and the set header, scan and archive
// blocks of the logical stream; plus the segment file naming rule.

#include <cstdint>
#include <string>

namespace wux {

struct TSegIDHeader {
  static constexpr int32_t kSize = 8;
  char ID[4] = {'S', 'S', 'e', 'g'};
  uint16_t Reserved = 0;
  uint16_t SegNumber = 0;
  void Encode(uint8_t* out) const;
  static TSegIDHeader Decode(const uint8_t* in);
};

struct TSegHeader {
  static constexpr int32_t kSize = 21;
  char ID[4] = {'S', 'H', 'd', 'r'};
  uint16_t Reserved = 0;
  uint16_t ArcCount = 0;
  uint8_t Flags = 0;
  void Encode(uint8_t* out) const;  // the 12 reserved bytes are written as 0
  static TSegHeader Decode(const uint8_t* in);
};

struct TSegScanHeader {
  static constexpr int32_t kSize = 17;
  char ID[4] = {'S', 'c', 'a', 'n'};
  uint16_t Reserved = 0;
  uint16_t TemplateLength = 0;
  uint8_t ArcFlags = 0;
  int32_t RecordLength = 0;
  int32_t ListingSize = 0;
  void Encode(uint8_t* out) const;
  static TSegScanHeader Decode(const uint8_t* in);
};

struct TSegArcHeader {
  static constexpr int32_t kSize = 16;
  char ID[4] = {'S', 'A', 'r', 'c'};
  uint16_t Reserved = 0;
  uint16_t Sequence = 0;
  int32_t Reserved2 = 0;
  int32_t ArcSize = 0;
  void Encode(uint8_t* out) const;
  static TSegArcHeader Decode(const uint8_t* in);
};

// True when the block's identifier is the four letters given.
bool HasID(const char (&id)[4], const char* expected);

// Template and listing records are read into an 8192-byte buffer that keeps
// a terminating zero: longer ones break the format.
inline constexpr int32_t kSegBufferSize = 8192;
inline constexpr int32_t kMaxTemplateLength = kSegBufferSize - 1;
inline constexpr int32_t kMaxRecordLength = kSegBufferSize - 1;

// base + "." + (ext, or the number padded with "0" to three digits).
std::string SegmentFileName(const std::string& baseName, const std::string& ext, uint16_t number);

}  // namespace wux
