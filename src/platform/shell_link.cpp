/*
 * Serialises a ShellLinkData into Shell Link bytes in memory through a little-endian ByteWriter,
 * then writes them to a file in one piece. BuildShellLink chooses the flags from which fields are
 * set and emits the header, the LinkInfo block for a local target, then the StringData items, each
 * converted by ToUtf16 from ANSI through UTF-8 to UTF-16 units. DescribeLinkTarget is a separate
 * step that must run before BuildShellLink for the target's attributes and size to reach the
 * header.
 */
#include "platform/shell_link.h"

#include <cctype>

#include "platform/code_page.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace wux {
namespace {

// Header and flags of the Shell Link format.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint8_t kShellLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kHasLinkInfo = 0x00000002;
constexpr uint32_t kHasName = 0x00000004;
constexpr uint32_t kHasRelativePath = 0x00000008;
constexpr uint32_t kHasWorkingDir = 0x00000010;
constexpr uint32_t kHasArguments = 0x00000020;
constexpr uint32_t kHasIconLocation = 0x00000040;
constexpr uint32_t kIsUnicode = 0x00000080;

// LinkInfo with a volume id and a local base path, ANSI strings only.
constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x00000001;
constexpr uint32_t kVolumeIdHeaderSize = 0x10;
constexpr uint32_t kDriveFixed = 3;

constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;

// Appends every value least significant byte first; PatchU32 overwrites four bytes already
// written, so `at` + 4 must not exceed Size().
class ByteWriter {
public:
  void U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  // Two U16 writes, low half first: 0x00000010 becomes 10 00 00 00.
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Bytes(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void AnsiZ(const std::string& s) {
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    bytes_.push_back(0);
  }
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }
  size_t Size() const { return bytes_.size(); }
  // Moves the bytes out, so it is called once, when the link is complete.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
  std::vector<uint8_t> bytes_;
};

// UTF-16 code units of ANSI text (through UTF-8).
std::u16string ToUtf16(const std::string& ansi) {
  // The lead byte decides the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything
  // else four; each following byte adds its low six bits.
  const std::string utf8 = AnsiToUtf8(ansi);
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    // A sequence cut off by the end of the text ends the conversion and its partial character is
    // dropped.
    if (i + len > utf8.size()) break;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    // A code point beyond 0xFFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
    // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// One StringData item: a count of characters, then the characters.
void StringData(ByteWriter& out, const std::string& ansi) {
  const std::u16string text = ToUtf16(ansi);
  // The count is in UTF-16 units and no terminating zero follows: "ab" is written as 02 00 61 00
  // 62 00.
  out.U16(static_cast<uint16_t>(text.size()));
  for (char16_t c : text) out.U16(static_cast<uint16_t>(c));
}

bool HasDriveLetter(const std::string& path) {
  // Only the "X:\" form counts: "C:\a" is local, while "C:a", "\\server\share" and "demo.exe" are
  // not.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

// Offsets inside LinkInfo count from its own start: the header takes 0x1C bytes and the VolumeID
// 0x11 (its 16-byte header plus the empty label's zero), so the base path starts at 0x2D; for
// "C:\a" the suffix starts at 0x32.
void LinkInfo(ByteWriter& out, const std::string& localBasePath) {
  const size_t start = out.Size();
  // The size is known only after every string is written, so a placeholder comes first.
  out.U32(0);  // LinkInfoSize, patched below
  out.U32(kLinkInfoHeaderSize);
  out.U32(kVolumeIdAndLocalBasePath);
  const uint32_t volumeIdOffset = kLinkInfoHeaderSize;
  const uint32_t volumeIdSize = kVolumeIdHeaderSize + 1;  // empty label
  const uint32_t localBasePathOffset = volumeIdOffset + volumeIdSize;
  const uint32_t suffixOffset = localBasePathOffset + static_cast<uint32_t>(localBasePath.size()) + 1;
  out.U32(volumeIdOffset);
  out.U32(localBasePathOffset);
  out.U32(0);  // no network link
  out.U32(suffixOffset);
  // VolumeID: size, drive type, serial number, label offset, label.
  out.U32(volumeIdSize);
  out.U32(kDriveFixed);
  out.U32(0);
  out.U32(kVolumeIdHeaderSize);
  out.AnsiZ("");
  out.AnsiZ(localBasePath);
  out.AnsiZ("");  // common path suffix
  // Fills the placeholder with the bytes written since `start`; for "C:\a" that is 0x33.
  out.PatchU32(start, static_cast<uint32_t>(out.Size() - start));
}

}  // namespace

std::vector<uint8_t> BuildShellLink(const ShellLinkData& link) {
  // A local target gets LinkInfo and no relative path, any other non-empty target only the
  // relative path, and an empty target neither.
  const bool local = HasDriveLetter(link.TargetPath);
  // kIsUnicode is always set, since StringData writes UTF-16.
  uint32_t flags = kIsUnicode;
  if (local) flags |= kHasLinkInfo;
  if (!link.Description.empty()) flags |= kHasName;
  if (!local && !link.TargetPath.empty()) flags |= kHasRelativePath;
  if (!link.WorkingDirectory.empty()) flags |= kHasWorkingDir;
  if (!link.Arguments.empty()) flags |= kHasArguments;
  if (!link.IconLocation.empty()) flags |= kHasIconLocation;

  ByteWriter out;
  out.U32(kHeaderSize);
  out.Bytes(kShellLinkClsid, sizeof kShellLinkClsid);
  out.U32(flags);
  out.U32(link.FileAttributes);
  out.Zeros(24);  // creation, access and write times
  out.U32(link.FileSize);
  // Negative icon indexes and show commands are stored with their two's-complement bits.
  out.U32(static_cast<uint32_t>(link.IconIndex));
  out.U32(static_cast<uint32_t>(link.ShowCommand));
  out.U16(0);     // hot key
  out.Zeros(10);  // reserved

  if (local) LinkInfo(out, link.TargetPath);
  // The StringData items follow in the format's fixed order: name, relative path, working folder,
  // arguments, icon location.
  if (flags & kHasName) StringData(out, link.Description);
  if (flags & kHasRelativePath) StringData(out, link.TargetPath);
  if (flags & kHasWorkingDir) StringData(out, link.WorkingDirectory);
  if (flags & kHasArguments) StringData(out, link.Arguments);
  if (flags & kHasIconLocation) StringData(out, link.IconLocation);
  out.U32(0);  // terminal block of the extra data
  return out.Take();
}

void DescribeLinkTarget(ShellLinkData& link) {
  // Only targets with a drive letter are looked up, the same ones BuildShellLink puts into
  // LinkInfo.
  if (!HasDriveLetter(link.TargetPath)) return;
  const int32_t attr = fs::FileGetAttr(link.TargetPath);
  // -1 means the attributes could not be read; the link then keeps its zeros.
  if (attr == -1) return;
  // A result of zero is recorded as the normal attribute 0x80 rather than left as zero.
  link.FileAttributes = attr == 0 ? kFileAttributeNormal : static_cast<uint32_t>(attr);
  // Directories keep FileSize zero; a negative size leaves it unchanged, and a file over 4 GiB
  // keeps only the low 32 bits of its size.
  if (!(link.FileAttributes & kFileAttributeDirectory)) {
    const int64_t size = fs::FileSize(link.TargetPath);
    if (size >= 0) link.FileSize = static_cast<uint32_t>(size);
  }
}

void SaveShellLink(const ShellLinkData& link, const std::string& fileName) {
  const std::vector<uint8_t> bytes = BuildShellLink(link);
  // The link is built whole in memory first, then written with one WriteBuffer after fmCreate has
  // replaced any existing file.
  FileStream file(fileName, fmCreate);
  file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace wux
