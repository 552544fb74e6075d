#include "archive/archive_writer.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "archive/archive_format.h"
#include "archive/compress.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace wux {
namespace {

constexpr int64_t kMaxEntrySize = std::numeric_limits<int32_t>::max();

struct PreparedMember {
  ArchiveMember member;
  int64_t size = 0;
};

int64_t MemberSize(const ArchiveMember& m) {
  if (m.SourcePath.empty()) return static_cast<int64_t>(m.Data.size());
  const int64_t size = fs::FileSize(m.SourcePath);
  if (size < 0 || !fs::FileExists(m.SourcePath)) throw EFOpenError("Cannot open file " + m.SourcePath);
  return size;
}

void CheckStoredName(const std::string& name) {
  if (name.empty()) throw Exception("An entry needs a name");
  if (name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    throw Exception("Name too long to store: " + name.substr(0, 64) + "...");
}

class EntryWriter {
public:
  EntryWriter(Stream& out, const ArchiveWriteOptions& options, int64_t& done)
      : out_(out), options_(options), done_(done) {}

  WrittenEntry Write(const ArchiveMember& m) {
    std::unique_ptr<Stream> source;
    TEntryHeader header;
    if (m.SourcePath.empty()) {
      source = std::make_unique<MemoryStream>(std::vector<uint8_t>(m.Data.begin(), m.Data.end()));
      header.FileDate = m.FileDate;
      header.Attributes = m.Attributes;
    } else {
      auto file = std::make_unique<FileStream>(m.SourcePath, fmOpenRead | fmShareDenyWrite);
      header.FileDate = file->GetDosDateTime();
      const int32_t attr = fs::FileGetAttr(m.SourcePath);
      header.Attributes = static_cast<int16_t>(attr < 0 ? 0 : attr & ~(faDirectory | faVolumeID));
      source = std::move(file);
    }
    const int64_t size = source->Size();
    if (size > kMaxEntrySize) throw Exception(m.StoredName + ": files of 2 GB or more cannot be stored");
    header.NameLength = static_cast<int16_t>(m.StoredName.size());
    header.ExpandedSize = static_cast<int32_t>(size);

    const int64_t headerPos = out_.Position();
    WriteHeader(header, m.StoredName);
    const int64_t dataStart = out_.Position();

    TCompressionMethod method = size == 0 ? TCompressionMethod::coNone : m.Method.value_or(options_.Method);
    uint32_t sum = 0;
    if (method != TCompressionMethod::coNone) {
      if (!Compress(*source, size, method, header.CompressedSize, sum)) {
        method = TCompressionMethod::coNone;
        out_.SetPosition(dataStart);
        source->SetPosition(0);
      }
    }
    if (method == TCompressionMethod::coNone) {
      sum = Store(*source, size);
      header.CompressedSize = static_cast<int32_t>(size);
    }
    done_ += size;
    if (options_.OnProgress) options_.OnProgress(done_);

    header.Method = static_cast<uint8_t>(method);
    const bool locked = options_.Key > 0 && method != TCompressionMethod::coNone;
    header.LockState = locked ? 2 : 0;
    header.Checksum = static_cast<int32_t>(locked ? sum + static_cast<uint32_t>(options_.Key) : sum);
    const int64_t end = out_.Position();
    out_.SetPosition(headerPos);
    WriteHeader(header, m.StoredName);
    out_.SetPosition(end);
    return {m.StoredName, method, header.ExpandedSize, header.CompressedSize};
  }

private:
  void WriteHeader(const TEntryHeader& header, const std::string& name) {
    uint8_t raw[TEntryHeader::kSize];
    header.Encode(raw);
    out_.WriteBuffer(raw, TEntryHeader::kSize);
    out_.WriteBuffer(name.data(), static_cast<int32_t>(name.size()));
  }

  // False when the compressed form does not fit in fewer bytes than the file.
  bool Compress(Stream& source, int64_t size, TCompressionMethod method, int32_t& compressedSize, uint32_t& sum) {
    CodecSettings settings;
    settings.Key = options_.Key;
    // A stored entry cannot be locked, so with a key the compressed form is
    // kept even when it comes out larger (up to twice the file).
    if (options_.Key != 0) settings.Reserve = -static_cast<int32_t>(std::min(size + 1024, kMaxEntrySize - size));
    if (options_.OnProgress) {
      settings.OnShowProgress = [this, size](int32_t& percent) {
        options_.OnProgress(done_ + size * std::clamp(percent, 0, 100) / 100);
      };
    }
    int32_t checksum = 0;
    try {
      compressedSize = ProcessStream(settings, out_, source, static_cast<int32_t>(size), static_cast<int32_t>(size),
                                     method, checksum, false, false);
    } catch (const EUnableToCompress&) {
      if (options_.Key != 0) throw;
      return false;
    }
    sum = static_cast<uint32_t>(checksum);
    return true;
  }

  uint32_t Store(Stream& source, int64_t size) {
    uint8_t buffer[8192];
    uint32_t sum = 0;
    for (int64_t left = size; left > 0;) {
      const auto n = static_cast<int32_t>(std::min<int64_t>(left, sizeof(buffer)));
      source.ReadBuffer(buffer, n);
      for (int32_t i = 0; i < n; ++i) sum += buffer[i];
      out_.WriteBuffer(buffer, n);
      left -= n;
    }
    return sum;
  }

  Stream& out_;
  const ArchiveWriteOptions& options_;
  int64_t& done_;
};

}  // namespace

std::vector<WrittenEntry> WriteArchive(Stream& out, std::vector<ArchiveMember> members,
                                       const ArchiveWriteOptions& options) {
  if (options.Key < 0) throw Exception("The key must be a positive number");
  std::vector<PreparedMember> prepared;
  prepared.reserve(members.size());
  int64_t total = 0;
  for (auto& m : members) {
    CheckStoredName(m.StoredName);
    const int64_t size = MemberSize(m);
    if (size > kMaxEntrySize) throw Exception(m.StoredName + ": files of 2 GB or more cannot be stored");
    total += size;
    prepared.push_back({std::move(m), size});
  }
  if (total > kMaxEntrySize) throw Exception("An archive must hold less than 2 GB");
  std::stable_partition(prepared.begin(), prepared.end(), [](const PreparedMember& p) { return p.size == 0; });

  TCompress naming;
  naming.Key = options.Key;
  TArchiveHeader header;
  naming.MakeArchiveHeader(header, MethodIDs.at(static_cast<size_t>(options.Method)), 0, caMulti);
  const int64_t start = out.Position();
  uint8_t raw[TArchiveHeader::kSize];
  header.Encode(raw);
  out.WriteBuffer(raw, TArchiveHeader::kSize);

  std::vector<WrittenEntry> written;
  int64_t done = 0;
  int64_t expanded = 0;
  EntryWriter writer(out, options, done);
  for (const auto& p : prepared) {
    written.push_back(writer.Write(p.member));
    expanded += written.back().ExpandedSize;
  }
  if (expanded > kMaxEntrySize) throw Exception("An archive must hold less than 2 GB");
  // The reader stops once the sizes reach the total, and would expand
  // nothing of an archive whose files are all empty if that total were 0.
  header.TotalSize = static_cast<int32_t>(expanded == 0 && !written.empty() ? 1 : expanded);
  header.Encode(raw);
  const int64_t end = out.Position();
  out.SetPosition(start);
  out.WriteBuffer(raw, TArchiveHeader::kSize);
  out.SetPosition(end);
  return written;
}

}  // namespace wux
