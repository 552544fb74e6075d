#include "archive/compress.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "codecs/codec_io.h"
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

// Input a decoder may make up past the end of an entry's data before the
// run stops: a whole stream needs at most 2 bytes of its bit buffer's
// look-ahead; what zero bits decode to beyond that is damage, and it must
// not fill a disk up to the stated size.
constexpr int32_t kMissingByteLimit = 32;

// Passes writes to the real target while they stay within the expanded
// size. The LZH decoders stop there themselves; an RLE stream has no size
// of its own, and one that decodes to more is damaged. The codecs write in
// pieces of 8 KiB: when it gathers, they go on in pieces of up to
// kPieceSize (one write each), and Flush passes on the rest at the end.
class OutputLimit final : public Stream {
public:
  static constexpr int64_t kPieceSize = 256 * 1024;

  OutputLimit(Stream& target, int64_t limit, bool gather) : target_(target), left_(limit), gather_(gather) {
    if (gather_) pending_.reserve(static_cast<size_t>(std::min(limit, kPieceSize)));
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count > left_) throw OutputOverrun{};
    left_ -= count;
    if (!gather_) {
      target_.WriteBuffer(buffer, count);
      return count;
    }
    if (pending_.size() + static_cast<size_t>(count) > static_cast<size_t>(kPieceSize)) Flush();
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    pending_.insert(pending_.end(), bytes, bytes + count);
    return count;
  }
  int64_t Seek(int64_t offset, SeekOrigin origin) override {
    Flush();
    return target_.Seek(offset, origin);
  }
  void Flush() {
    if (pending_.empty()) return;
    target_.WriteBuffer(pending_.data(), static_cast<int32_t>(pending_.size()));
    pending_.clear();
  }

private:
  Stream& target_;
  int64_t left_;
  const bool gather_;
  std::vector<uint8_t> pending_;
};

bool IsCodecMethod(TCompressionMethod method) {
  using enum TCompressionMethod;
  return method == coRLE || method == coLZH || method == coLZH5;
}

// "Can't recognize compressed file header: entry "A.TXT" at offset 46 of
// C:\X.KP has a negative expanded size".
std::string NegativeField(const Stream& stream, int64_t at, const std::string& name, const char* field) {
  const auto* file = dynamic_cast<const FileStream*>(&stream);
  if (const auto* reader = dynamic_cast<const FileReader*>(&stream)) file = &reader->File();
  const std::string entry = name.empty() ? "the entry" : "entry \"" + name + "\"";
  return std::string(kMsgInvalidHeader) + ": " + entry + " at offset " + std::to_string(at) + " of " +
         (file ? file->FileName() : std::string("the archive")) + " has a negative " + field;
}

}  // namespace

void TCompress::SetTargetPath(const std::string& value) {
  targetPath_ = !value.empty() && value.back() != '\\' ? value + "\\" : value;
}

void TCompress::ListArchive(const std::string& archiveFile, std::vector<ListedEntry>& list) {
  FileStream file(archiveFile, fmOpenRead | fmShareExclusive);
  FileReader stream(file);
  ListArchiveStream(stream, list);
}

void TCompress::ExpandArchive(const std::string& archiveFile, std::vector<std::string>* files) {
  FileStream file(archiveFile, fmOpenRead | fmShareExclusive);
  FileReader stream(file);
  ExpandEntries(stream, files, Threads > 1 ? &file : nullptr);
}

void TCompress::ListArchiveStream(Stream& stream, std::vector<ListedEntry>& list) {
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
    list.push_back({name, info});
    stream.Seek(entry.CompressedSize, SeekOrigin::Current);
  }
}

void TCompress::ExpandArchiveStream(Stream& stream, std::vector<std::string>* files) {
  ExpandEntries(stream, files, nullptr);
}

std::vector<AheadEntry> TCompress::EntriesToDecodeAhead(Stream& stream, int64_t totalSize, WantedNames* wanted) {
  using enum TCompressionMethod;
  std::vector<AheadEntry> entries;
  const int64_t start = stream.Position();
  const int64_t size = stream.Size();
  int64_t total = 0;
  TEntryHeader entry;
  std::string name;
  try {
    while (total < totalSize && ReadEntryHeader(stream, entry, name)) {
      const int64_t dataStart = stream.Position();
      total += entry.ExpandedSize;
      const auto method = static_cast<TCompressionMethod>(entry.Method);
      if ((method == coRLE || method == coLZH || method == coLZH5) &&
          entry.ExpandedSize <= AheadDecoder::kLargestEntry && entry.CompressedSize <= AheadDecoder::kLargestEntry &&
          entry.CompressedSize <= size - dataStart && (!wanted || wanted->Contains(name)))
        entries.push_back({dataStart, entry});
      stream.SetPosition(dataStart + entry.CompressedSize);
    }
  } catch (const Exception&) {
    // A header that cannot be read ends the expansion when it comes in turn.
  }
  stream.SetPosition(start);
  return entries;
}

void TCompress::ExpandEntries(Stream& stream, std::vector<std::string>* files, const FileStream* ahead) {
  std::vector<std::string> result;
  TArchiveHeader header;
  std::string methodID;
  ReadArchiveHeader(stream, header, methodID);
  freeSpace_ = {};
  // NameInList for every entry.
  std::optional<WantedNames> wanted;
  if (files) wanted.emplace(*files);
  std::unique_ptr<AheadDecoder> decoder;
  const int32_t key = Key;
  if (ahead) {
    auto entries = EntriesToDecodeAhead(stream, header.TotalSize, wanted ? &*wanted : nullptr);
    if (wanted) wanted->Rewind();
    if (entries.size() > 1)
      decoder = std::make_unique<AheadDecoder>(
          *ahead, std::move(entries), Threads - 1,
          [key, methodID](Stream& dest, Stream& source, const TEntryHeader& h, const TShowProgressEvent& progress,
                          StreamUse* use) { DecodeEntry(dest, source, h, methodID, key, nullptr, progress, use); });
  }
  int64_t total = 0;
  TEntryHeader entry;
  std::string name;
  std::string madeFolder;
  while (ReadEntryHeader(stream, entry, name) && total < header.TotalSize) {
    const int64_t dataStart = stream.Position();
    const int64_t dataEnd = dataStart + entry.CompressedSize;
    if (wanted && !wanted->Contains(name)) {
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
    // A folder is made, or found to be there, once for the entries in it.
    if (std::string folder = target.substr(0, target.rfind('\\') + 1); MakeDirectories && folder != madeFolder) {
      MakeFolders(folder);
      madeFolder = std::move(folder);
    }

    std::unique_ptr<FileStream> out;
    try {
      out = std::make_unique<FileStream>(target, fmCreate);
    } catch (const EFCreateError&) {
      if (ExceptionOnFileError) throw;
      stream.SetPosition(dataEnd);
      continue;
    }
    const auto attributes = static_cast<int32_t>(entry.Attributes);
    StreamUse use;
    try {
      // (An event handler that changed the key meanwhile has the entry decoded here.)
      if (const DecodedEntry* decoded = decoder ? decoder->Take(dataStart) : nullptr; decoded && Key == key)
        WriteDecoded(*decoded, *out, stream, dataStart, entry, methodID, use);
      else
        ExpandEntry(*out, stream, entry.LockState, methodID, static_cast<TCompressionMethod>(entry.Method),
                    entry.Checksum, entry.ExpandedSize, entry.CompressedSize, &use);
    } catch (const EInvalidKey&) {
      out.reset();
      fs::DeleteFile(target);
      throw;
    } catch (...) {
      out->SetAttributes(attributes);
      out.reset();
      throw;
    }
    out->SetDosDateTime(entry.FileDate);
    result.push_back(target);
    out->SetAttributes(attributes);
    out.reset();
    freeSpace_.spent += entry.ExpandedSize;
    total += entry.ExpandedSize;
    if (OnStreamUse && IsCodecMethod(static_cast<TCompressionMethod>(entry.Method))) OnStreamUse(target, use);
    // A codec or handler that stops short of the data's end must not make
    // the next header come from the middle of this entry.
    stream.SetPosition(dataEnd);
  }
  if (files) *files = std::move(result);
}

void TCompress::WriteDecoded(const DecodedEntry& decoded, FileStream& out, Stream& stream, int64_t dataStart,
                             const TEntryHeader& header, const std::string& methodId, StreamUse& use) {
  // The target receives what it would have held at each report before the
  // report is made.
  int64_t written = 0;
  const auto writeUpTo = [&](int64_t end) {
    if (end > written) out.WriteBuffer(decoded.bytes.data() + written, static_cast<int32_t>(end - written));
    written = std::max(written, end);
  };
  size_t answered = 0;
  bool stopped = false;
  if (!decoded.unread && OnShowProgress) {
    for (; answered < decoded.progress.size() && !stopped; ++answered) {
      writeUpTo(decoded.progress[answered].written);
      int32_t percent = decoded.progress[answered].percent;
      OnShowProgress(percent);
      stopped = percent == -1;
    }
  }
  if (!decoded.unread && !stopped) {
    writeUpTo(static_cast<int64_t>(decoded.bytes.size()));
    use = decoded.use;
    if (decoded.error) std::rethrow_exception(decoded.error);
    return;
  }
  // Decoded here, as the entry would have been in its turn, from its start
  // (over the bytes it has already, which come out the same); the reports
  // answered already are not asked again, and the one answered -1 stops it.
  out.SetPosition(0);
  stream.SetPosition(dataStart);
  size_t report = 0;
  ExpandEntryWith(
      out, stream, header, methodId,
      [&](int32_t& percent) {
        const size_t n = report++;
        if (n + 1 < answered) return;
        if (n + 1 == answered) {
          percent = -1;
          return;
        }
        if (OnShowProgress) OnShowProgress(percent);
      },
      &use);
}

void TCompress::ReadArchiveHeader(Stream& stream, TArchiveHeader& header, std::string& methodId) {
  methodId.assign(3, '\0');
  if (stream.Size() - stream.Position() < TArchiveHeader::kSize) {
    MakeArchiveHeader(header, methodId, 0, caMulti);
    return;
  }
  uint8_t raw[TArchiveHeader::kSize];
  stream.ReadBuffer(raw, TArchiveHeader::kSize);
  header = TArchiveHeader::Decode(raw);
  if (std::memcmp(header.Magic, kArchiveMagic, sizeof(kArchiveMagic)) != 0) throw EInvalidHeader(kMsgInvalidHeader);
  if (header.ArchiveType != caMulti) throw EInvalidHeaderArchiveType(kMsgArchiveType);
  methodId.assign(header.MethodID, 3);
  RecognizeMethod(methodId);
}

void TCompress::MakeArchiveHeader(TArchiveHeader& header, const std::string& methodId, int32_t totalSize,
                                  uint8_t archiveType) const {
  header = TArchiveHeader();
  std::memcpy(header.Magic, kArchiveMagic, sizeof(kArchiveMagic));
  for (size_t i = 0; i < 3; ++i) header.MethodID[i] = i < methodId.size() ? methodId[i] : '\0';
  header.TotalSize = totalSize;
  header.ArchiveType = archiveType;
  header.Reserved = 0;
  header.LockState = Key > 0 ? 2 : 0;
}

bool TCompress::ReadEntryHeader(Stream& stream, TEntryHeader& header, std::string& name) {
  const int64_t at = stream.Position();
  uint8_t raw[TEntryHeader::kSize];
  if (stream.Read(raw, TEntryHeader::kSize) != TEntryHeader::kSize) return false;
  header = TEntryHeader::Decode(raw);
  // A whole header with a negative size cannot be followed: the archive
  // cannot be read past it, and the caller must learn so.
  if (header.NameLength < 0) throw EInvalidHeader(NegativeField(stream, at, "", "name length"));
  name.assign(static_cast<size_t>(header.NameLength), '\0');
  if (stream.Read(name.data(), header.NameLength) != header.NameLength) return false;
  if (header.ExpandedSize < 0) throw EInvalidHeader(NegativeField(stream, at, name, "expanded size"));
  if (header.CompressedSize < 0) throw EInvalidHeader(NegativeField(stream, at, name, "compressed size"));
  return true;
}

TCompressionMethod TCompress::RecognizeMethod(const std::string& methodId) {
  for (size_t i = 0; i < MethodIDs.size(); ++i)
    if (methodId == MethodIDs[i]) return static_cast<TCompressionMethod>(i);
  if (OnRecognize) {
    bool recognized = false;
    OnRecognize(methodId, recognized);
    if (recognized) return TCompressionMethod::coCustom;
  }
  throw EUnrecognizedCompressionMethod("Unrecognized compression method: \"" + methodId + "\" in header");
}

void TCompress::ExpandEntry(Stream& dest, Stream& source, int32_t lockState, const std::string& methodId,
                            TCompressionMethod method, int32_t checksum, int32_t expandedSize, int32_t compressedSize,
                            StreamUse* use) {
  TEntryHeader header;
  header.LockState = lockState;
  header.Method = static_cast<uint8_t>(method);
  header.Checksum = checksum;
  header.ExpandedSize = expandedSize;
  header.CompressedSize = compressedSize;
  ExpandEntryWith(dest, source, header, methodId, OnShowProgress, use);
}

void TCompress::ExpandEntryWith(Stream& dest, Stream& source, const TEntryHeader& header, const std::string& methodId,
                                const TShowProgressEvent& progress, StreamUse* use) {
  DecodeEntry(dest, source, header, methodId, Key, OnExpand ? &OnExpand : nullptr, progress, use);
}

void TCompress::DecodeEntry(Stream& dest, Stream& source, const TEntryHeader& header, const std::string& methodId,
                            int32_t key, const TExpandEvent* onExpand, const TShowProgressEvent& progress,
                            StreamUse* use) {
  using enum TCompressionMethod;
  const auto method = static_cast<TCompressionMethod>(header.Method);
  const int32_t lockState = header.LockState;
  const int32_t compressedSize = header.CompressedSize;
  const int32_t expandedSize = header.ExpandedSize;
  if (method != coNone && lockState > 0 && key == 0) throw EInvalidKey(kMsgInvalidKey);
  int32_t computed = 0;
  switch (method) {
    case coNone:
      if (compressedSize > 0) dest.CopyFrom(source, compressedSize);
      break;
    case coRLE:
    case coLZH:
    case coLZH5: {
      // The target takes the decoded bytes in as few writes as the entry
      // allows. An entry decoded ahead into memory goes the same way, so
      // that at each progress report it holds what the file would.
      OutputLimit limited(dest, expandedSize, expandedSize > codecs::CodecIo::kBufferSize);
      CodecSettings settings;
      settings.Key = key;
      // The handler itself is called, not a copy: one that counts its calls
      // keeps counting from entry to entry.
      if (progress) settings.OnShowProgress = [&progress](int32_t& percent) { progress(percent); };
      settings.MissingByteLimit = kMissingByteLimit;
      StreamUse ignored;
      try {
        // What was decoded reaches the file however the run ends.
        try {
          ProcessStream(settings, limited, source, compressedSize, expandedSize, method, computed, true, lockState == 2,
                        use ? use : &ignored);
        } catch (...) {
          limited.Flush();
          throw;
        }
        limited.Flush();
      } catch (const ELZHBadDecodeTable&) {
        if (lockState > 0) throw EInvalidKey(kMsgInvalidKey);
        throw;
      } catch (const OutputOverrun&) {
        if (lockState > 0) throw EInvalidKey(kMsgInvalidKey);
        throw EBadChecksum(kMsgBadChecksum);
      } catch (const ECodecInputEnded&) {
        // Damaged data (or a wrong key) that the decoder ran past.
        if (lockState > 0) throw EInvalidKey(kMsgInvalidKey);
        throw EBadChecksum(kMsgBadChecksum);
      }
      break;
    }
    case coCustom:
      if (onExpand) (*onExpand)(dest, source, compressedSize, expandedSize, methodId, computed);
      break;
    default: break;
  }
  if (method == coNone) return;
  if (computed == header.Checksum) return;
  if (lockState > 0) {
    if (static_cast<uint32_t>(key) + static_cast<uint32_t>(computed) == static_cast<uint32_t>(header.Checksum)) return;
    throw EInvalidKey(kMsgInvalidKey);
  }
  throw EBadChecksum(kMsgBadChecksum);
}

int32_t TCompress::SpaceForFile(const std::string& path) const {
  if (!CheckSpaceBeforeExpand) return kMaxSpace;
  const std::string upper = UpperCase(path);
  int drive = 0;
  if (upper.size() >= 2 && upper[1] == ':') {
    if (upper[0] < 'A' || upper[0] > 'Z') return kMaxSpace;
    drive = upper[0] - 'A' + 1;
  }
  // Far more free space than the cap leaves the answer at the cap: the
  // drive is asked once, and again only when the bytes written since could
  // have brought it near the cap.
  constexpr int64_t kMargin = int64_t{1} << 30;
  if (freeSpace_.drive != drive || freeSpace_.known - freeSpace_.spent < kMaxSpace + kMargin) {
    freeSpace_ = {drive, fs::DiskFree(drive), 0};
    if (freeSpace_.known < 0 || freeSpace_.known - freeSpace_.spent < kMaxSpace + kMargin) freeSpace_.drive = -1;
  }
  if (freeSpace_.drive == drive) return kMaxSpace;
  int64_t free = freeSpace_.known;
  // Capped: an existing file's size could only add to the cap.
  if (free < 0 || free >= kMaxSpace) return kMaxSpace;
  if (const int64_t existing = fs::FileSize(path); existing > 0) free += existing;
  return static_cast<int32_t>(std::min<int64_t>(free, kMaxSpace));
}

void TCompress::MakeFolders(const std::string& path) {
  // The chain of missing folders, innermost first, then created outward in.
  std::vector<std::string> missing;
  std::string dir = path;
  while (!dir.empty()) {
    dir = ExcludeTrailingBackslash(dir);
    if (dir.size() < 3 || fs::DirectoryExists(dir)) break;
    missing.push_back(dir);
    dir = ExtractFilePath(dir);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (!fs::CreateDir(*it)) throw EInOutError("Unable to create directory");
}

bool TCompress::NameInList(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& line) { return SameText(line, name); });
}

std::string EntryDataProblem(const StreamUse& use) {
  if (use.ReadPastEnd() > 0) return InputEndedMessage(use, "compressed data");
  if (const int64_t n = use.LeftOver(); n > 0)
    return std::to_string(n) + (n == 1 ? " byte" : " bytes") + " of compressed data left unused";
  return "";
}

void TCompress::RequireEntryData(Stream& stream, int32_t compressedSize) {
  if (compressedSize > stream.Size() - stream.Position()) throw EReadError(kMsgStreamRead);
}

}  // namespace wux
