#pragma once
// The KPAK container: archive header, entry header, the method identifiers
// and the per-entry information a listing returns.

#include <array>
#include <cstdint>
#include <string>

#include "codecs/compression_method.h"

namespace wux {

// Three-character identifiers of the methods, in ordinal order.
inline constexpr std::array<const char*, 5> MethodIDs = {"NON", "RLE", "LZH", "CUS", "LH5"};
inline constexpr char kArchiveMagic[5] = {'K', 'P', 'A', 'K', 0x1A};
// The only archive type there is: any number of entries.
inline constexpr uint8_t caMulti = 1;

// The mode the container passes to OnCheckFile.
enum class TCProcessMode : uint8_t { cpCompress = 0, cpExpand = 1 };

struct TArchiveHeader {
  static constexpr int32_t kSize = 21;
  char Magic[5] = {};
  char MethodID[3] = {};
  int32_t TotalSize = 0;
  uint8_t ArchiveType = 0;
  int32_t Reserved = 0;
  int32_t LockState = 0;

  void Encode(uint8_t* out) const;
  static TArchiveHeader Decode(const uint8_t* in);
};

struct TEntryHeader {
  static constexpr int32_t kSize = 25;
  int16_t NameLength = 0;
  int32_t FileDate = 0;
  int16_t Attributes = 0;
  int32_t ExpandedSize = 0;
  int32_t CompressedSize = 0;
  uint8_t Method = 0;
  int32_t Checksum = 0;
  int32_t LockState = 0;

  void Encode(uint8_t* out) const;
  static TEntryHeader Decode(const uint8_t* in);
};

// Header values of one listed entry.
struct TCompressedFileInfo {
  int32_t FileDate = 0;
  int16_t Attributes = 0;
  int32_t ExpandedSize = 0;
  int32_t CompressedSize = 0;
  TCompressionMethod Method = TCompressionMethod::coNone;
  int32_t Checksum = 0;
  int32_t HeaderPosition = 0;
  bool Locked = false;
};

// One line of a listing: the stored name and its entry's values.
struct ListedEntry {
  std::string Name;
  TCompressedFileInfo Info;
};

// "NON", "RLE", ... for the ordinals 0 to 4; "?" followed by the number otherwise.
std::string MethodName(TCompressionMethod method);
// "YYYY-MM-DD HH:MM:SS" of a packed DOS date (high word) and time (low word).
std::string FormatDosDateTime(int32_t dosDateTime);

}  // namespace wux
