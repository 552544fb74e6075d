#include "archive/compress.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

constexpr int32_t kMaxSpace = std::numeric_limits<int32_t>::max();

// Raised by OutputLimit when a codec writes more than the entry can hold.
struct OutputOverrun {};

// Output a decoder may still produce once it has asked for input past its
// data: the rest of one LZH5 block (65536 symbols of at most 256 bytes).
// Only damaged data, decoded from the zero bits that follow the end of the
// input, produces more.
constexpr int64_t kTailAllowance = int64_t{65536} * 256 + 256;
// The codec driver hands its output over in pieces of this size, so up to
// this many bytes decoded before that read can still reach the target after
// it; they are not part of the tail.
constexpr int64_t kDriverOutputBuffer = 8192;

// The entry's data as the codec driver sees it. The driver is told of one
// byte more than there is, so that the read it makes when a decoder wants
// input beyond the data shows up here as a read at the end.
class DataWindow final : public Stream {
public:
  DataWindow(Stream& source, int32_t size) : source_(source), size_(size), left_(size) {}
  int32_t Read(void* buffer, int32_t count) override {
    if (left_ == 0) {
      pastEnd_ = true;
      return 0;
    }
    const int32_t n = source_.Read(buffer, std::min(count, left_));
    left_ -= n;
    return n;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return source_.Seek(offset, origin); }
  bool PastEnd() const { return pastEnd_; }
  int32_t Delivered() const { return size_ - left_; }

private:
  Stream& source_;
  int32_t size_;
  int32_t left_;
  bool pastEnd_ = false;
};

// Passes writes to the real target while they stay within the expanded
// size and, once the decoder has run past its data, within the tail
// allowance; so damaged data can neither grow a file beyond the size its
// header states nor fill a disk with what zero bits decode to.
class OutputLimit final : public Stream {
public:
  OutputLimit(Stream& target, int64_t limit, const DataWindow& window)
      : target_(target), left_(limit), window_(window) {}
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count > left_) throw OutputOverrun{};
    if (window_.PastEnd()) {
      tail_ += count;
      if (tail_ > kTailAllowance + kDriverOutputBuffer) throw OutputOverrun{};
    }
    target_.WriteBuffer(buffer, count);
    left_ -= count;
    return count;
  }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return target_.Seek(offset, origin); }

private:
  Stream& target_;
  int64_t left_;
  const DataWindow& window_;
  int64_t tail_ = 0;
};

// "Can't recognize compressed file header: entry "A.TXT" at offset 46 of
// C:\X.KP has a negative expanded size".
std::string NegativeField(const Stream& stream, int64_t at, const std::string& name, const char* field) {
  const auto* file = dynamic_cast<const FileStream*>(&stream);
  const std::string entry = name.empty() ? "the entry" : "entry \"" + name + "\"";
  return std::string(kMsgInvalidHeader) + ": " + entry + " at offset " + std::to_string(at) + " of " +
         (file ? file->FileName() : std::string("the archive")) + " has a negative " + field;
}

// The percentage of a done of b bytes, as the driver reports it.
int32_t Percentage(int32_t a, int32_t b) { return b < 100001 ? a * 100 / b : a / (b / 100); }

}  // namespace

void TCompress::SetTargetPath(const std::string& value) {
  targetPath_ = !value.empty() && value.back() != '\\' ? value + "\\" : value;
}

void TCompress::ListArchive(const std::string& ArchiveFile, std::vector<ListedEntry>& List) {
  FileStream stream(ArchiveFile, fmOpenRead | fmShareExclusive);
  ListArchiveStream(stream, List);
}

void TCompress::ExpandArchive(const std::string& ArchiveFile, std::vector<std::string>* Files) {
  FileStream stream(ArchiveFile, fmOpenRead | fmShareExclusive);
  ExpandArchiveStream(stream, Files);
}

void TCompress::ListArchiveStream(Stream& stream, std::vector<ListedEntry>& List) {
  if (stream.Size() - stream.Position() < TArchiveHeader::kSize + TEntryHeader::kSize) return;
  TArchiveHeader header;
  std::string methodID;
  ReadArchiveHeader(stream, header, methodID);
  TEntryHeader entry;
  std::string name;
  while (ReadEntryHeader(stream, entry, name)) {
    TCompressedFileInfo info;
    info.FileDate = entry.FileDate;
    info.Attributes = entry.Attributes;
    info.ExpandedSize = entry.ExpandedSize;
    info.CompressedSize = entry.CompressedSize;
    info.Method = static_cast<TCompressionMethod>(entry.Method);
    info.Checksum = entry.Checksum;
    info.HeaderPosition = static_cast<int32_t>(stream.Position() - TEntryHeader::kSize - entry.NameLength);
    info.Locked = entry.LockState > 0;
    List.push_back({name, info});
    stream.Seek(entry.CompressedSize, SeekOrigin::Current);
  }
}

void TCompress::ExpandArchiveStream(Stream& stream, std::vector<std::string>* Files) {
  std::vector<std::string> result;
  TArchiveHeader header;
  std::string methodID;
  ReadArchiveHeader(stream, header, methodID);
  int64_t total = 0;
  TEntryHeader entry;
  std::string name;
  while (ReadEntryHeader(stream, entry, name) && total < header.TotalSize) {
    const int64_t dataEnd = stream.Position() + entry.CompressedSize;
    if (Files && !NameInList(*Files, name)) {
      stream.SetPosition(dataEnd);
      total += entry.ExpandedSize;
      continue;
    }
    std::string target = !name.empty() && name[0] == '\\' ? name : targetPath_ + name;
    if (OnCheckFile) {
      OnCheckFile(target, TCProcessMode::cpExpand);
      if (target.empty()) {
        stream.SetPosition(dataEnd);
        continue;
      }
      if (target == "*") break;
    }
    if (SpaceForFile(target) < entry.ExpandedSize) throw EInsufficientDiskSpace(kMsgNoSpace + target);
    RequireEntryData(stream, entry.CompressedSize);
    if (MakeDirectories) MakeFolders(target.substr(0, target.rfind('\\') + 1));

    std::unique_ptr<FileStream> out;
    try {
      out = std::make_unique<FileStream>(target, fmCreate);
    } catch (const EFCreateError&) {
      if (ExceptionOnFileError) throw;
      stream.SetPosition(dataEnd);
      continue;
    }
    const auto attributes = static_cast<int32_t>(entry.Attributes);
    try {
      ExpandEntry(*out, stream, entry.LockState, methodID, static_cast<TCompressionMethod>(entry.Method),
                  entry.Checksum, entry.ExpandedSize, entry.CompressedSize);
    } catch (const EInvalidKey&) {
      out.reset();
      fs::DeleteFile(target);
      throw;
    } catch (...) {
      out.reset();
      fs::FileSetAttr(target, attributes);
      throw;
    }
    out->SetDosDateTime(entry.FileDate);
    result.push_back(target);
    out.reset();
    fs::FileSetAttr(target, attributes);
    total += entry.ExpandedSize;
    // A codec or handler that stops short of the data's end must not make
    // the next header come from the middle of this entry.
    stream.SetPosition(dataEnd);
  }
  if (Files) *Files = std::move(result);
}

void TCompress::ReadArchiveHeader(Stream& stream, TArchiveHeader& Header, std::string& MethodID) {
  MethodID.assign(3, '\0');
  if (stream.Size() - stream.Position() < TArchiveHeader::kSize) {
    MakeArchiveHeader(Header, MethodID, 0, caMulti);
    return;
  }
  uint8_t raw[TArchiveHeader::kSize];
  stream.ReadBuffer(raw, TArchiveHeader::kSize);
  Header = TArchiveHeader::Decode(raw);
  if (std::memcmp(Header.Magic, kArchiveMagic, sizeof(kArchiveMagic)) != 0) throw EInvalidHeader(kMsgInvalidHeader);
  if (Header.ArchiveType != caMulti) throw EInvalidHeaderArchiveType(kMsgArchiveType);
  MethodID.assign(Header.MethodID, 3);
  RecognizeMethod(MethodID);
}

void TCompress::MakeArchiveHeader(TArchiveHeader& Header, const std::string& MethodID, int32_t TotalSize,
                                  uint8_t ArchiveType) const {
  Header = TArchiveHeader();
  std::memcpy(Header.Magic, kArchiveMagic, sizeof(kArchiveMagic));
  for (size_t i = 0; i < 3; ++i) Header.MethodID[i] = i < MethodID.size() ? MethodID[i] : '\0';
  Header.TotalSize = TotalSize;
  Header.ArchiveType = ArchiveType;
  Header.Reserved = 0;
  Header.LockState = Key > 0 ? 2 : 0;
}

bool TCompress::ReadEntryHeader(Stream& stream, TEntryHeader& Header, std::string& Name) {
  const int64_t at = stream.Position();
  uint8_t raw[TEntryHeader::kSize];
  if (stream.Read(raw, TEntryHeader::kSize) != TEntryHeader::kSize) return false;
  Header = TEntryHeader::Decode(raw);
  // A whole header with a negative size cannot be followed: the archive
  // cannot be read past it, and the caller must learn so.
  if (Header.NameLength < 0) throw EInvalidHeader(NegativeField(stream, at, "", "name length"));
  Name.assign(static_cast<size_t>(Header.NameLength), '\0');
  if (stream.Read(Name.data(), Header.NameLength) != Header.NameLength) return false;
  if (Header.ExpandedSize < 0) throw EInvalidHeader(NegativeField(stream, at, Name, "expanded size"));
  if (Header.CompressedSize < 0) throw EInvalidHeader(NegativeField(stream, at, Name, "compressed size"));
  return true;
}

TCompressionMethod TCompress::RecognizeMethod(const std::string& MethodID) {
  for (size_t i = 0; i < MethodIDs.size(); ++i)
    if (MethodID == MethodIDs[i]) return static_cast<TCompressionMethod>(i);
  if (OnRecognize) {
    bool recognized = false;
    OnRecognize(MethodID, recognized);
    if (recognized) return TCompressionMethod::coCustom;
  }
  throw EUnrecognizedCompressionMethod("Unrecognized compression method: \"" + MethodID + "\" in header");
}

void TCompress::ExpandEntry(Stream& Dest, Stream& Source, int32_t LockState, const std::string& MethodID,
                            TCompressionMethod Method, int32_t Checksum, int32_t ExpandedSize,
                            int32_t CompressedSize) {
  using enum TCompressionMethod;
  if (Method != coNone && LockState > 0 && Key == 0) throw EInvalidKey(kMsgInvalidKey);
  int32_t computed = 0;
  switch (Method) {
    case coNone:
      if (CompressedSize > 0) Dest.CopyFrom(Source, CompressedSize);
      break;
    case coRLE:
    case coLZH:
    case coLZH5: {
      DataWindow window(Source, CompressedSize);
      OutputLimit limited(Dest, ExpandedSize, window);
      const int32_t told = CompressedSize < kMaxSpace ? CompressedSize + 1 : CompressedSize;
      CodecSettings settings;
      settings.Key = Key;
      if (OnShowProgress) {
        // Reported against the true size of the data, not the size told.
        settings.OnShowProgress = [this, &window, CompressedSize](int32_t& percent) {
          percent = Percentage(window.Delivered(), CompressedSize);
          OnShowProgress(percent);
        };
      }
      try {
        ProcessStream(settings, limited, window, told, ExpandedSize, Method, computed, true, LockState == 2);
      } catch (const ELZHBadDecodeTable&) {
        if (LockState > 0) throw EInvalidKey(kMsgInvalidKey);
        throw;
      } catch (const OutputOverrun&) {
        if (LockState > 0) throw EInvalidKey(kMsgInvalidKey);
        throw EBadChecksum(kMsgBadChecksum);
      }
      break;
    }
    case coCustom:
      if (OnExpand) OnExpand(Dest, Source, CompressedSize, ExpandedSize, MethodID, computed);
      break;
    default:
      break;
  }
  if (Method == coNone) return;
  if (computed == Checksum) return;
  if (LockState > 0) {
    if (static_cast<uint32_t>(Key) + static_cast<uint32_t>(computed) == static_cast<uint32_t>(Checksum)) return;
    throw EInvalidKey(kMsgInvalidKey);
  }
  throw EBadChecksum(kMsgBadChecksum);
}

int32_t TCompress::SpaceForFile(const std::string& Path) const {
  if (!CheckSpaceBeforeExpand) return kMaxSpace;
  const std::string path = UpperCase(Path);
  int drive = 0;
  if (path.size() >= 2 && path[1] == ':') {
    if (path[0] < 'A' || path[0] > 'Z') return kMaxSpace;
    drive = path[0] - 'A' + 1;
  }
  int64_t free = fs::DiskFree(drive);
  // Capped: an existing file's size could only add to the cap.
  if (free < 0 || free >= kMaxSpace) return kMaxSpace;
  if (const int64_t existing = fs::FileSize(Path); existing > 0 && fs::FileExists(Path)) free += existing;
  return static_cast<int32_t>(std::min<int64_t>(free, kMaxSpace));
}

void TCompress::MakeFolders(const std::string& Path) {
  // The chain of missing folders, innermost first, then created outward in.
  std::vector<std::string> missing;
  std::string dir = Path;
  while (!dir.empty()) {
    dir = ExcludeTrailingBackslash(dir);
    if (dir.size() < 3 || fs::DirectoryExists(dir)) break;
    missing.push_back(dir);
    dir = ExtractFilePath(dir);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (!fs::CreateDir(*it)) throw EInOutError("Unable to create directory");
}

bool TCompress::NameInList(const std::vector<std::string>& List, const std::string& Name) {
  return std::any_of(List.begin(), List.end(), [&](const std::string& line) { return SameText(line, Name); });
}

void TCompress::RequireEntryData(Stream& stream, int32_t CompressedSize) {
  if (CompressedSize > stream.Size() - stream.Position()) throw EReadError(kMsgStreamRead);
}

}  // namespace wux
