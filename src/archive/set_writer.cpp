#include "archive/set_writer.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "archive/seg_format.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {

SegmentWriter::SegmentWriter(std::string outDir, std::string baseName, int64_t segmentSize, int64_t firstSegmentSize)
    : outDir_(std::move(outDir)),
      baseName_(std::move(baseName)),
      segmentSize_(segmentSize),
      firstSegmentSize_(firstSegmentSize > 0 ? firstSegmentSize : segmentSize) {
  if (std::min(segmentSize_, firstSegmentSize_) <= TSegIDHeader::kSize)
    throw Exception("A segment must hold more than its 8-byte header");
}

SegmentWriter::~SegmentWriter() {
  current_.reset();
  if (!finished_)
    for (const auto& path : segments_) fs::DeleteFile(path);
}

void SegmentWriter::NextSegment() {
  current_.reset();
  if (segments_.size() >= UINT16_MAX) throw Exception("A set cannot have more than 65535 segments");
  const auto number = static_cast<uint16_t>(segments_.size() + 1);
  const std::string path = IncludeTrailingBackslash(outDir_) + SegmentFileName(baseName_, "", number);
  current_ = std::make_unique<FileStream>(path, fmCreate);
  segments_.push_back(path);
  TSegIDHeader id;
  id.SegNumber = number;
  uint8_t raw[TSegIDHeader::kSize];
  id.Encode(raw);
  current_->WriteBuffer(raw, TSegIDHeader::kSize);
  used_ = TSegIDHeader::kSize;
}

int32_t SegmentWriter::Write(const void* buffer, int32_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (int32_t left = count; left > 0;) {
    const int64_t size = segments_.size() <= 1 ? firstSegmentSize_ : segmentSize_;
    if (!current_ || used_ >= size) {
      NextSegment();
      continue;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(left, size - used_));
    current_->WriteBuffer(in, n);
    in += n;
    left -= n;
    used_ += n;
    position_ += n;
  }
  return count;
}

int64_t SegmentWriter::Seek(int64_t, SeekOrigin) { return position_; }

void SegmentWriter::Finish() {
  current_.reset();
  finished_ = true;
}

namespace {

void WriteBlock(Stream& out, const auto& block) {
  uint8_t raw[std::remove_cvref_t<decltype(block)>::kSize];
  block.Encode(raw);
  out.WriteBuffer(raw, sizeof(raw));
}

// The listing file: one zero-padded record per name.
std::string ListingOf(const SetArchiveSource& source, int32_t& recordLength) {
  size_t longest = 0;
  for (const auto& m : source.Members) {
    const std::string& name = m.StoredName;
    if (!name.empty() && name.back() == ' ')
      throw Exception("A name that ends in a space cannot be listed: \"" + name + "\"");
    if (name.size() > static_cast<size_t>(kMaxRecordLength - 1))
      throw Exception("Name too long for a set (at most 8190 bytes): " + name.substr(0, 64) + "...");
    longest = std::max(longest, name.size());
  }
  recordLength = static_cast<int32_t>(longest + 1);
  std::string listing;
  for (const auto& m : source.Members) {
    listing += m.StoredName;
    listing.append(static_cast<size_t>(recordLength) - m.StoredName.size(), '\0');
  }
  // An archive without files still needs a listing file to read.
  if (listing.empty()) listing.assign(1, '\0');
  return listing;
}

class ScratchFile {
public:
  explicit ScratchFile(std::string path) : path_(std::move(path)) {}
  ~ScratchFile() { fs::DeleteFile(path_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

}  // namespace

SetWriteResult WriteSegmentedSet(const std::vector<SetArchiveSource>& archives, const SetWriteOptions& options) {
  if (archives.size() > UINT16_MAX) throw Exception("A set cannot hold more than 65535 archives");
  for (const auto& a : archives)
    if (a.Template.size() > static_cast<size_t>(kMaxTemplateLength))
      throw Exception("Template too long (at most 8191 bytes): " + a.Template.substr(0, 64) + "...");

  SetWriteResult result;
  SegmentWriter segments(options.OutDir, options.BaseName, options.SegmentSize, options.FirstSegmentSize);
  TSegHeader header;
  header.ArcCount = static_cast<uint16_t>(archives.size());
  header.Flags = options.Flags;
  WriteBlock(segments, header);

  ArchiveWriteOptions listingOptions;
  listingOptions.Method = options.Method;
  for (const auto& a : archives) {
    TSegScanHeader scan;
    const std::string listing = ListingOf(a, scan.RecordLength);
    MemoryStream listingArchive;
    ArchiveMember member;
    member.StoredName = kListingName;
    member.Data = listing;
    WriteArchive(listingArchive, {member}, listingOptions);
    scan.TemplateLength = static_cast<uint16_t>(a.Template.size());
    scan.ArcFlags = a.ArcFlags;
    scan.ListingSize = static_cast<int32_t>(listingArchive.Size());
    WriteBlock(segments, scan);
    segments.WriteBuffer(a.Template.data(), scan.TemplateLength);
    segments.WriteBuffer(listingArchive.Data().data(), scan.ListingSize);
  }

  ScratchFile scratch(IncludeTrailingBackslash(options.OutDir) + options.BaseName + ".$W$");
  int64_t doneBefore = 0;
  for (size_t k = 0; k < archives.size(); ++k) {
    ArchiveWriteOptions archiveOptions;
    archiveOptions.Method = options.Method;
    archiveOptions.Key = options.Key;
    archiveOptions.Jobs = options.Jobs;
    if (options.OnProgress) archiveOptions.OnProgress = [&](int64_t done) { options.OnProgress(doneBefore + done); };
    int64_t archiveSize = 0;
    {
      FileStream out(scratch.Path(), fmCreate);
      result.Archives.push_back(WriteArchive(out, archives[k].Members, archiveOptions));
      archiveSize = out.Size();
    }
    for (const auto& e : result.Archives.back()) doneBefore += e.ExpandedSize;
    TSegArcHeader block;
    block.Sequence = static_cast<uint16_t>(k);
    block.ArcSize = static_cast<int32_t>(archiveSize);
    WriteBlock(segments, block);
    FileStream in(scratch.Path(), fmOpenRead | fmShareExclusive);
    segments.CopyFrom(in, archiveSize);
  }
  segments.Finish();
  result.Segments = segments.Segments();
  return result;
}

}  // namespace wux
