/*
 * Writes a segmented set as one logical stream through SegmentWriter, which maps stream positions
 * to segment files. starts_ records the position where each segment begins, and Room gives the
 * payload bytes it takes after its 8-byte ID block. WriteSegmentedSet first writes the set header
 * and, for each archive, a scan block followed by its template and a compressed listing archive.
 * It then writes each archive behind a placeholder block. It seeks back to rewrite that block with
 * the archive's size, which may reopen an earlier segment. Finish must be called, or destruction
 * deletes the files.
 */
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
  // Both sizes include the ID block, so 8 or less leaves Room 0 and Write would keep opening empty
  // segments.
  if (std::min(segmentSize_, firstSegmentSize_) <= TSegIDHeader::kSize)
    throw Exception("A segment must hold more than its 8-byte header");
}

SegmentWriter::~SegmentWriter() {
  // Both streams are released before deleting, so no segment is still open when its file is
  // removed.
  earlier_.reset();
  last_.reset();
  if (!finished_)
    for (const auto& path : segments_) fs::DeleteFile(path);
}

int64_t SegmentWriter::Room(size_t k) const {
  // Example: with firstSegmentSize 1000 and segmentSize 1440000, segment 0 holds 992 bytes and
  // each later one holds 1439992.
  return (k == 0 ? firstSegmentSize_ : segmentSize_) - TSegIDHeader::kSize;
}

void SegmentWriter::NextSegment() {
  last_.reset();
  // Segment numbers are 16-bit and start at 1, so 65535 is the highest number that can be given.
  if (segments_.size() >= UINT16_MAX) throw Exception("A set cannot have more than 65535 segments");
  const auto number = static_cast<uint16_t>(segments_.size() + 1);
  const std::string path = IncludeTrailingBackslash(outDir_) + SegmentFileName(baseName_, "", number);
  last_ = std::make_unique<FileStream>(path, fmCreate);
  segments_.push_back(path);
  // The segment starts at end_. NextSegment is reached only when position_ is at the last
  // segment's capacity, and no write runs past that, so position_ equals end_ here.
  starts_.push_back(end_);
  TSegIDHeader id;
  id.SegNumber = number;
  uint8_t raw[TSegIDHeader::kSize];
  id.Encode(raw);
  last_->WriteBuffer(raw, TSegIDHeader::kSize);
  // lastOffset_ mirrors last_'s file position, so SegmentAt can skip the seek for sequential
  // writes.
  lastOffset_ = TSegIDHeader::kSize;
}

Stream& SegmentWriter::SegmentAt(size_t k, int64_t offset) {
  // The last segment stays open from NextSegment. An earlier one is opened on demand and kept open
  // while writes keep going to that same segment.
  if (k + 1 == segments_.size()) {
    if (offset != lastOffset_) last_->SetPosition(offset);
    lastOffset_ = offset;
    return *last_;
  }
  if (!earlier_ || earlierIndex_ != k) {
    // The previous handle is closed first, so at most one earlier segment is open at a time.
    earlier_.reset();
    earlier_ = std::make_unique<FileStream>(segments_[k], fmOpenReadWrite | fmShareExclusive);
    earlierIndex_ = k;
  }
  earlier_->SetPosition(offset);
  return *earlier_;
}

int32_t SegmentWriter::Write(const void* buffer, int32_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (int32_t left = count; left > 0;) {
    // continue re-runs the checks, so the bytes then go into the segment just opened.
    if (segments_.empty() || position_ == starts_.back() + Room(segments_.size() - 1)) {
      NextSegment();
      continue;
    }
    // The segment that holds the position: the last one whose first byte is at or before it.
    const size_t k =
        static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), position_) - starts_.begin()) - 1;
    const int64_t into = position_ - starts_[k];
    // n is capped at what segment k still holds, which splits a write across a boundary. Example:
    // with Room 100 per segment, 30 bytes at position 90 put 10 into segment 0 at file offset 98
    // and then 20 into segment 1 at offset 8.
    const auto n = static_cast<int32_t>(std::min<int64_t>(left, Room(k) - into));
    SegmentAt(k, TSegIDHeader::kSize + into).WriteBuffer(in, n);
    // Only the last segment's offset is tracked; SegmentAt always repositions earlier_.
    if (k + 1 == segments_.size()) lastOffset_ += n;
    in += n;
    left -= n;
    position_ += n;
    // Rewriting bytes before end_ leaves the size unchanged.
    end_ = std::max(end_, position_);
  }
  return count;
}

int64_t SegmentWriter::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : end_;
  const int64_t target = base + offset;
  // Nothing past end_ is allowed, because a gap there would have no segment bytes behind it.
  if (target < 0 || target > end_) throw Exception("A set can only be written again where it has been written");
  position_ = target;
  return position_;
}

void SegmentWriter::Finish() {
  earlier_.reset();
  last_.reset();
  // Only once this is set does the destructor keep the files.
  finished_ = true;
}

namespace {

void WriteBlock(Stream& out, const auto& block) {
  // The array takes the block type's kSize, so each block writes exactly its fixed length.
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
    // Each record adds one zero byte, so names of at most 8190 bytes keep records within
    // kMaxRecordLength, which is 8191.
    if (name.size() > static_cast<size_t>(kMaxRecordLength - 1))
      throw Exception("Name too long for a set (at most 8190 bytes): " + name.substr(0, 64) + "...");
    longest = std::max(longest, name.size());
  }
  // All records share the longest name's length plus one. Names "a.txt" and "b" give 6, and "b" is
  // followed by five zeros. With no members the length is 1.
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

}  // namespace

SetWriteResult WriteSegmentedSet(const std::vector<SetArchiveSource>& archives, const SetWriteOptions& options) {
  // ArcCount, Sequence and TemplateLength are 16-bit fields, so these limits are checked before
  // anything is written.
  if (archives.size() > UINT16_MAX) throw Exception("A set cannot hold more than 65535 archives");
  for (const auto& a : archives)
    if (a.Template.size() > static_cast<size_t>(kMaxTemplateLength))
      throw Exception("Template too long (at most 8191 bytes): " + a.Template.substr(0, 64) + "...");

  SetWriteResult result;
  SegmentWriter segments(options.OutDir, options.BaseName, options.SegmentSize, options.FirstSegmentSize);
  TSegHeader header;
  header.ArcCount = static_cast<uint16_t>(archives.size());
  header.Flags = options.Flags;
  // The header is stream position 0, directly after segment 1's ID block.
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
    // The listing is compressed in memory first, because its size must go into the scan block
    // written before it.
    WriteArchive(listingArchive, {member}, listingOptions);
    scan.TemplateLength = static_cast<uint16_t>(a.Template.size());
    scan.ArcFlags = a.ArcFlags;
    scan.ListingSize = static_cast<int32_t>(listingArchive.Size());
    WriteBlock(segments, scan);
    segments.WriteBuffer(a.Template.data(), scan.TemplateLength);
    segments.WriteBuffer(listingArchive.Data().data(), scan.ListingSize);
  }

  int64_t doneBefore = 0;
  for (size_t k = 0; k < archives.size(); ++k) {
    ArchiveWriteOptions archiveOptions;
    archiveOptions.Method = options.Method;
    archiveOptions.Key = options.Key;
    archiveOptions.Jobs = options.Jobs;
    // Progress is cumulative: doneBefore holds the expanded sizes of the archives already written,
    // and the lambda reads it by reference.
    if (options.OnProgress) archiveOptions.OnProgress = [&](int64_t done) { options.OnProgress(doneBefore + done); };
    // The archive's size goes into its block once the archive is written.
    TSegArcHeader block;
    block.Sequence = static_cast<uint16_t>(k);
    // The block goes out with ArcSize 0 as a placeholder, and its position is kept for the
    // rewrite.
    const int64_t blockAt = segments.Position();
    WriteBlock(segments, block);
    const int64_t start = segments.Position();
    result.Archives.push_back(WriteArchive(segments, archives[k].Members, archiveOptions));
    const int64_t end = segments.Position();
    // A file stored after its compressed form did not pay takes at least
    // the room that form took, so nothing written stays past the end.
    if (end != segments.Size()) throw Exception("The archive ends before bytes written for it");
    for (const auto& e : result.Archives.back()) doneBefore += e.ExpandedSize;
    // The size counts only the archive's bytes, because positions leave out the segment ID blocks.
    block.ArcSize = static_cast<int32_t>(end - start);
    // The rewrite may fall in an earlier segment. Returning to end lets the next archive append.
    segments.SetPosition(blockAt);
    WriteBlock(segments, block);
    segments.SetPosition(end);
  }
  // Until this call, an exception anywhere above leaves the destructor to delete every segment.
  segments.Finish();
  result.Segments = segments.Segments();
  return result;
}

}  // namespace wux
