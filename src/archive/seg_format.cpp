/*
 * Converts the four fixed-size set blocks to and from raw bytes and builds segment file names.
 * Every multi-byte field is little-endian at a fixed offset. Each Encode and its Decode handle the
 * same fields at the same offsets, so a block that is encoded and decoded again keeps its fields.
 * The caller supplies a buffer of at least the block's kSize bytes.
 */
#include "archive/seg_format.h"

#include <cstdio>
#include <cstring>

#include "archive/byte_order.h"

namespace wux {

void TSegIDHeader::Encode(uint8_t* out) const {
  std::memcpy(out, ID, 4);
  PutLE16(out + 4, Reserved);
  PutLE16(out + 6, SegNumber);
}

TSegIDHeader TSegIDHeader::Decode(const uint8_t* in) {
  TSegIDHeader h;
  std::memcpy(h.ID, in, 4);
  h.Reserved = GetLE16(in + 4);
  h.SegNumber = GetLE16(in + 6);
  return h;
}

void TSegHeader::Encode(uint8_t* out) const {
  // Zeroes all 21 bytes first, because the fields fill only the first 9 and the remaining 12 must
  // go out as zeros.
  std::memset(out, 0, kSize);
  std::memcpy(out, ID, 4);
  PutLE16(out + 4, Reserved);
  PutLE16(out + 6, ArcCount);
  out[8] = Flags;
}

TSegHeader TSegHeader::Decode(const uint8_t* in) {
  TSegHeader h;
  std::memcpy(h.ID, in, 4);
  h.Reserved = GetLE16(in + 4);
  h.ArcCount = GetLE16(in + 6);
  h.Flags = in[8];
  return h;
}

void TSegScanHeader::Encode(uint8_t* out) const {
  std::memcpy(out, ID, 4);
  PutLE16(out + 4, Reserved);
  PutLE16(out + 6, TemplateLength);
  out[8] = ArcFlags;
  // The two counts go out as the bits of their 32-bit values at offsets 9 and 13, with no padding,
  // for 17 bytes in all.
  PutLE32(out + 9, static_cast<uint32_t>(RecordLength));
  PutLE32(out + 13, static_cast<uint32_t>(ListingSize));
}

TSegScanHeader TSegScanHeader::Decode(const uint8_t* in) {
  TSegScanHeader h;
  std::memcpy(h.ID, in, 4);
  h.Reserved = GetLE16(in + 4);
  h.TemplateLength = GetLE16(in + 6);
  h.ArcFlags = in[8];
  h.RecordLength = static_cast<int32_t>(GetLE32(in + 9));
  h.ListingSize = static_cast<int32_t>(GetLE32(in + 13));
  return h;
}

void TSegArcHeader::Encode(uint8_t* out) const {
  std::memcpy(out, ID, 4);
  PutLE16(out + 4, Reserved);
  PutLE16(out + 6, Sequence);
  PutLE32(out + 8, static_cast<uint32_t>(Reserved2));
  PutLE32(out + 12, static_cast<uint32_t>(ArcSize));
}

TSegArcHeader TSegArcHeader::Decode(const uint8_t* in) {
  TSegArcHeader h;
  std::memcpy(h.ID, in, 4);
  h.Reserved = GetLE16(in + 4);
  h.Sequence = GetLE16(in + 6);
  h.Reserved2 = static_cast<int32_t>(GetLE32(in + 8));
  h.ArcSize = static_cast<int32_t>(GetLE32(in + 12));
  return h;
}

bool HasID(const char (&id)[4], const char* expected) { return std::memcmp(id, expected, 4) == 0; }

std::string SegmentFileName(const std::string& baseName, const std::string& ext, uint16_t number) {
  // A nonempty ext wins and number is then ignored. With ext empty, number 7 gives base.007 and
  // 1234 gives base.1234, because %03u only pads.
  if (!ext.empty()) return baseName + "." + ext;
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%03u", static_cast<unsigned>(number));
  return baseName + "." + digits;
}

}  // namespace wux
