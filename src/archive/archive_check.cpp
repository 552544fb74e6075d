/*
 * Tests an archive by decoding each entry through the reader's own ExpandEntry into a stream that
 * keeps nothing. CheckArchiveStream walks the entry headers in order. It decodes each entry that
 * lies before the TotalSize stop, adds a byte-sum test for stored entries, and records an entry's
 * errors instead of passing them on. Errors from reading headers still propagate. ArchiveCheck::Ok
 * then needs every entry free of errors and no bytes left after the last whole entry.
 */
#include "archive/archive_check.h"

#include <algorithm>

#include "platform/exceptions.h"
#include "platform/file_stream.h"

namespace wux {
namespace {

// Takes every byte and keeps none.
class NullStream final : public Stream {
public:
  int32_t Read(void*, int32_t) override { return 0; }
  // Only counts what it is given. Seek ignores its arguments and reports that count as the
  // position.
  int32_t Write(const void*, int32_t count) override {
    size_ += count;
    return count;
  }
  int64_t Seek(int64_t, SeekOrigin) override { return size_; }

private:
  int64_t size_ = 0;
};

// The reader installs stored entries without testing them; the checker
// still compares their bytes with the checksum the header carries.
void TestStoredChecksum(Stream& stream, int64_t dataStart, const TEntryHeader& entry, int32_t key) {
  stream.SetPosition(dataStart);
  uint8_t buffer[8192];
  uint32_t sum = 0;
  // The sum is the unsigned total of all data bytes and wraps modulo 2^32.
  for (int32_t left = entry.CompressedSize; left > 0;) {
    const int32_t n = std::min<int32_t>(left, sizeof(buffer));
    stream.ReadBuffer(buffer, n);
    for (int32_t i = 0; i < n; ++i) sum += buffer[i];
    left -= n;
  }
  const auto stored = static_cast<uint32_t>(entry.Checksum);
  // A locked entry also matches when the stored value is the sum plus the key, e.g. sum 1000 and
  // key 5 store 1005.
  if (stored != sum && !(entry.LockState > 0 && stored == sum + static_cast<uint32_t>(key)))
    throw Exception("stored data does not match its checksum (the setup program installs stored entries untested)");
}

}  // namespace

bool ArchiveCheck::Ok() const {
  for (const auto& e : Entries)
    if (!e.Error.empty()) return false;
  return TrailingBytes == 0;
}

ArchiveCheck CheckArchiveStream(TCompress& compress, Stream& stream, const CheckProgress& onEntry) {
  ArchiveCheck check;
  TArchiveHeader header;
  std::string methodID;
  compress.ReadArchiveHeader(stream, header, methodID);
  int64_t total = 0;
  TEntryHeader entry;
  std::string name;
  // Starts just after the archive header. With no entries at all, every byte after the header
  // counts as trailing.
  int64_t wholeEnd = stream.Position();
  while (compress.ReadEntryHeader(stream, entry, name)) {
    const int64_t dataStart = stream.Position();
    EntryCheck e;
    e.Entry.Name = name;
    e.Entry.Info = {entry.FileDate,
                    entry.Attributes,
                    entry.ExpandedSize,
                    entry.CompressedSize,
                    static_cast<TCompressionMethod>(entry.Method),
                    entry.Checksum,
                    static_cast<int32_t>(dataStart - TEntryHeader::kSize - entry.NameLength),
                    entry.LockState > 0};
    // With TotalSize 100 and entries of 60 and 40, the third entry starts at a total of 100 and is
    // past the stop. Such entries are neither decoded nor added to the total.
    e.PastStop = total >= header.TotalSize;
    if (onEntry) onEntry(e.Entry);
    if (!e.PastStop) {
      StreamUse use;
      try {
        // Data cut short raises EReadError here, which is recorded as the entry's error.
        TCompress::RequireEntryData(stream, entry.CompressedSize);
        NullStream sink;
        compress.ExpandEntry(sink, stream, entry.LockState, methodID, static_cast<TCompressionMethod>(entry.Method),
                             entry.Checksum, entry.ExpandedSize, entry.CompressedSize, &use);
        if (static_cast<TCompressionMethod>(entry.Method) == TCompressionMethod::coNone)
          TestStoredChecksum(stream, dataStart, entry, compress.Key);
      } catch (const std::exception& error) {
        e.Error = error.what();
      }
      // Damage the checksum cannot see shows here; both are told.
      if (const std::string problem = EntryDataProblem(use); !problem.empty())
        e.Error += (e.Error.empty() ? "" : "; ") + problem;
      // Only tested entries move the running total, as in the reader.
      total += entry.ExpandedSize;
    }
    // Data that runs past the end of the stream leaves no next header to find, so the walk ends
    // after this entry.
    const bool cut = entry.CompressedSize > stream.Size() - dataStart;
    // A cut entry without an error, such as one past the stop, leaves wholeEnd at the previous
    // entry's end, so its bytes count as trailing.
    if (cut && !e.Error.empty()) wholeEnd = stream.Size();  // already reported with the entry
    check.Entries.push_back(std::move(e));
    if (cut) break;
    // Moves on by the header's size, not by where the decoder stopped, so a decoder that ends
    // short or reads too far cannot misplace the next header.
    stream.SetPosition(dataStart + entry.CompressedSize);
    wholeEnd = stream.Position();
  }
  check.TrailingBytes = stream.Size() - wholeEnd;
  return check;
}

ArchiveCheck CheckArchiveFile(TCompress& compress, const std::string& path, const CheckProgress& onEntry) {
  FileStream stream(path, fmOpenRead | fmShareExclusive);
  return CheckArchiveStream(compress, stream, onEntry);
}

}  // namespace wux
