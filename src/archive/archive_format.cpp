/*
 * Converts the two KPAK headers to and from fixed little-endian byte layouts, and formats method
 * ordinals and packed DOS timestamps for listings. Encode and Decode use the same offsets and
 * casts, so decoding a header and encoding it again gives back the same bytes.
 */
#include "archive/archive_format.h"

#include <cstdio>
#include <cstring>

#include "archive/byte_order.h"

namespace wux {

void TArchiveHeader::Encode(uint8_t* out) const {
  std::memcpy(out, Magic, 5);
  std::memcpy(out + 5, MethodID, 3);
  PutLE32(out + 8, static_cast<uint32_t>(TotalSize));
  out[12] = ArchiveType;
  // Fields fall at odd offsets such as 13 and 17 with no padding, so each one is written in its
  // own place rather than copying the struct.
  PutLE32(out + 13, static_cast<uint32_t>(Reserved));
  PutLE32(out + 17, static_cast<uint32_t>(LockState));
}

TArchiveHeader TArchiveHeader::Decode(const uint8_t* in) {
  TArchiveHeader h;
  std::memcpy(h.Magic, in, 5);
  std::memcpy(h.MethodID, in + 5, 3);
  h.TotalSize = static_cast<int32_t>(GetLE32(in + 8));
  h.ArchiveType = in[12];
  h.Reserved = static_cast<int32_t>(GetLE32(in + 13));
  h.LockState = static_cast<int32_t>(GetLE32(in + 17));
  return h;
}

void TEntryHeader::Encode(uint8_t* out) const {
  PutLE16(out, static_cast<uint16_t>(NameLength));
  PutLE32(out + 2, static_cast<uint32_t>(FileDate));
  PutLE16(out + 6, static_cast<uint16_t>(Attributes));
  PutLE32(out + 8, static_cast<uint32_t>(ExpandedSize));
  PutLE32(out + 12, static_cast<uint32_t>(CompressedSize));
  out[16] = Method;
  PutLE32(out + 17, static_cast<uint32_t>(Checksum));
  PutLE32(out + 21, static_cast<uint32_t>(LockState));
}

TEntryHeader TEntryHeader::Decode(const uint8_t* in) {
  TEntryHeader h;
  // A stored length above 32767 decodes to a negative value. ReadEntryHeader rejects such a
  // header.
  h.NameLength = static_cast<int16_t>(GetLE16(in));
  h.FileDate = static_cast<int32_t>(GetLE32(in + 2));
  h.Attributes = static_cast<int16_t>(GetLE16(in + 6));
  h.ExpandedSize = static_cast<int32_t>(GetLE32(in + 8));
  h.CompressedSize = static_cast<int32_t>(GetLE32(in + 12));
  h.Method = in[16];
  h.Checksum = static_cast<int32_t>(GetLE32(in + 17));
  h.LockState = static_cast<int32_t>(GetLE32(in + 21));
  return h;
}

std::string MethodName(TCompressionMethod method) {
  const auto ordinal = static_cast<size_t>(method);
  // An ordinal outside the table, e.g. 7, gives "?7".
  return ordinal < MethodIDs.size() ? MethodIDs[ordinal] : "?" + std::to_string(ordinal);
}

std::string FormatDosDateTime(int32_t dosDateTime) {
  const auto v = static_cast<uint32_t>(dosDateTime);
  char text[32];
  // The bits from high to low are: years since 1980, month, day, hour, minute, and seconds halved.
  // No field is range-checked, so a month of 0 is printed as 00.
  std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", ((v >> 25) & 0x7F) + 1980, (v >> 21) & 0x0F,
                (v >> 16) & 0x1F, (v >> 11) & 0x1F, (v >> 5) & 0x3F, (v & 0x1F) * 2);
  return text;
}

}  // namespace wux
