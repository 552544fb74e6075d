#include "archive/archive_writer.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "archive/archive_format.h"
#include "archive/compress.h"
#include "archive/ordered_work_pool.h"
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
  const int64_t size = fs::FileSize(m.SourcePath);  // -1: no such file
  if (size < 0) throw EFOpenError("Cannot open file " + m.SourcePath);
  return size;
}

void CheckStoredName(const std::string& name) {
  if (name.empty()) throw Exception("An entry needs a name");
  if (name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    throw Exception("Name too long to store: " + name.substr(0, 64) + "...");
}

// Opens a member's bytes and fills in the header fields they give.
std::unique_ptr<Stream> OpenMember(const ArchiveMember& m, TEntryHeader& header) {
  std::unique_ptr<Stream> source;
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
  return source;
}

TCompressionMethod MethodOf(const ArchiveMember& m, int64_t size, const ArchiveWriteOptions& options) {
  return size == 0 ? TCompressionMethod::coNone : m.Method.value_or(options.Method);
}

// Compresses size bytes of source to out. False when the compressed form
// does not fit in fewer bytes than the file.
bool CompressTo(Stream& out, Stream& source, int64_t size, TCompressionMethod method,
                const ArchiveWriteOptions& options, TShowProgressEvent progress, int32_t& compressedSize,
                uint32_t& sum) {
  CodecSettings settings;
  settings.Key = options.Key;
  // A stored entry cannot be locked, so with a key the compressed form is
  // kept even when it comes out larger (up to twice the file).
  if (options.Key != 0) settings.Reserve = -static_cast<int32_t>(std::min(size + 1024, kMaxEntrySize - size));
  settings.OnShowProgress = std::move(progress);
  int32_t checksum = 0;
  try {
    compressedSize = ProcessStream(settings, out, source, static_cast<int32_t>(size), static_cast<int32_t>(size),
                                   method, checksum, false, false);
  } catch (const EUnableToCompress&) {
    if (options.Key != 0) throw;
    return false;
  }
  sum = static_cast<uint32_t>(checksum);
  return true;
}

uint32_t StoreTo(Stream& out, Stream& source, int64_t size) {
  uint8_t buffer[8192];
  uint32_t sum = 0;
  for (int64_t left = size; left > 0;) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(left, sizeof(buffer)));
    source.ReadBuffer(buffer, n);
    for (int32_t i = 0; i < n; ++i) sum += buffer[i];
    out.WriteBuffer(buffer, n);
    left -= n;
  }
  return sum;
}

void CompleteHeader(TEntryHeader& header, TCompressionMethod method, uint32_t sum, int32_t key) {
  header.Method = static_cast<uint8_t>(method);
  const bool locked = key > 0 && method != TCompressionMethod::coNone;
  header.LockState = locked ? 2 : 0;
  header.Checksum = static_cast<int32_t>(locked ? sum + static_cast<uint32_t>(key) : sum);
}

// An entry made ready away from the archive: its header and its data.
struct EncodedEntry {
  TEntryHeader header;
  std::vector<uint8_t> data;
};

EncodedEntry EncodeMember(const ArchiveMember& m, const ArchiveWriteOptions& options) {
  EncodedEntry entry;
  TEntryHeader& header = entry.header;
  const std::unique_ptr<Stream> source = OpenMember(m, header);
  const int64_t size = header.ExpandedSize;
  TCompressionMethod method = MethodOf(m, size, options);
  MemoryStream data;
  uint32_t sum = 0;
  if (method != TCompressionMethod::coNone &&
      !CompressTo(data, *source, size, method, options, {}, header.CompressedSize, sum)) {
    method = TCompressionMethod::coNone;
    data.Clear();
    source->SetPosition(0);
  }
  if (method == TCompressionMethod::coNone) {
    sum = StoreTo(data, *source, size);
    header.CompressedSize = static_cast<int32_t>(size);
  }
  CompleteHeader(header, method, sum, options.Key);
  entry.data = data.TakeData();
  return entry;
}

class EntryWriter {
public:
  EntryWriter(Stream& out, const ArchiveWriteOptions& options, int64_t& done)
      : out_(out), options_(options), done_(done) {}

  // Reads, compresses and writes one member straight into the archive.
  WrittenEntry Write(const ArchiveMember& m) {
    TEntryHeader header;
    const std::unique_ptr<Stream> source = OpenMember(m, header);
    const int64_t size = header.ExpandedSize;
    const int64_t headerPos = out_.Position();
    WriteHeader(header, m.StoredName);
    const int64_t dataStart = out_.Position();

    TCompressionMethod method = MethodOf(m, size, options_);
    uint32_t sum = 0;
    if (method != TCompressionMethod::coNone) {
      TShowProgressEvent progress;
      if (options_.OnProgress) {
        progress = [this, size](int32_t& percent) {
          options_.OnProgress(done_ + size * std::clamp(percent, 0, 100) / 100);
        };
      }
      if (!CompressTo(out_, *source, size, method, options_, std::move(progress), header.CompressedSize, sum)) {
        method = TCompressionMethod::coNone;
        out_.SetPosition(dataStart);
        source->SetPosition(0);
      }
    }
    if (method == TCompressionMethod::coNone) {
      sum = StoreTo(out_, *source, size);
      header.CompressedSize = static_cast<int32_t>(size);
    }
    CompleteHeader(header, method, sum, options_.Key);
    Done(size);
    const int64_t end = out_.Position();
    out_.SetPosition(headerPos);
    WriteHeader(header, m.StoredName);
    out_.SetPosition(end);
    return Written(m, header);
  }

  // Writes an entry made ready elsewhere.
  WrittenEntry Write(const ArchiveMember& m, const EncodedEntry& entry) {
    WriteHeader(entry.header, m.StoredName);
    if (!entry.data.empty()) out_.WriteBuffer(entry.data.data(), static_cast<int32_t>(entry.data.size()));
    Done(entry.header.ExpandedSize);
    return Written(m, entry.header);
  }

private:
  void WriteHeader(const TEntryHeader& header, const std::string& name) {
    uint8_t raw[TEntryHeader::kSize];
    header.Encode(raw);
    out_.WriteBuffer(raw, TEntryHeader::kSize);
    out_.WriteBuffer(name.data(), static_cast<int32_t>(name.size()));
  }
  void Done(int64_t size) {
    done_ += size;
    if (options_.OnProgress) options_.OnProgress(done_);
  }
  static WrittenEntry Written(const ArchiveMember& m, const TEntryHeader& header) {
    return {m.StoredName, static_cast<TCompressionMethod>(header.Method), header.ExpandedSize, header.CompressedSize};
  }

  Stream& out_;
  const ArchiveWriteOptions& options_;
  int64_t& done_;
};

// Members up to this size are compressed by the workers into memory; larger
// ones are compressed by the writing thread straight into the archive.
constexpr int64_t kPooledMemberLimit = 1 << 20;
// What pooled members hold: the input size of one being compressed, the
// compressed size of one waiting to be written. Counting the waiting ones at
// their compressed size lets the workers run further ahead while this thread
// compresses a large member.
constexpr int64_t kPoolBudget = 4 << 20;

std::vector<WrittenEntry> WriteEntries(Stream& out, const std::vector<PreparedMember>& prepared,
                                       const ArchiveWriteOptions& options) {
  std::vector<WrittenEntry> written;
  int64_t done = 0;
  EntryWriter writer(out, options, done);
  std::vector<size_t> pooled;
  for (size_t k = 0; k < prepared.size(); ++k)
    if (prepared[k].size > 0 && prepared[k].size <= kPooledMemberLimit) pooled.push_back(k);
  if (options.Jobs <= 1 || pooled.size() < 2) {
    for (const auto& p : prepared) written.push_back(writer.Write(p.member));
    return written;
  }
  // Each entry's bytes depend on that member alone, so entries made on the
  // workers and written in order give the archive a single thread writes.
  const int threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(options.Jobs), pooled.size()));
  OrderedWorkPool<EncodedEntry> pool(
      pooled, [&](size_t k) { return prepared[k].size; }, kPoolBudget, threads,
      [&](size_t k) { return EncodeMember(prepared[k].member, options); },
      [](const EncodedEntry& e) { return static_cast<int64_t>(e.data.size()); });
  size_t nextPooled = 0;
  for (size_t k = 0; k < prepared.size(); ++k) {
    if (nextPooled < pooled.size() && pooled[nextPooled] == k) {
      written.push_back(writer.Write(prepared[k].member, pool.Take(k)));
      ++nextPooled;
    } else {
      written.push_back(writer.Write(prepared[k].member));
    }
  }
  return written;
}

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

  const std::vector<WrittenEntry> written = WriteEntries(out, prepared, options);
  int64_t expanded = 0;
  for (const auto& w : written) expanded += w.ExpandedSize;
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
