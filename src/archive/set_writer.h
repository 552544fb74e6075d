#pragma once
// Writes segmented install sets: the set header, a scan block with template
// and listing archive per archive, then the archive blocks, cut into
// numbered segment files of a chosen size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "platform/stream.h"

namespace wux {

// A stream that cuts what is written to it into segment files
// OutDir\base.001, base.002, ... of at most SegmentSize bytes each (the
// first of at most firstSegmentSize, when that is given), every one
// starting with its "SSeg" block. It can move back within what it holds and
// write there again, into whichever segment holds that place. The files are
// removed again when the writer goes away without Finish (a failed build
// leaves no partial set).
class SegmentWriter final : public Stream {
public:
  SegmentWriter(std::string outDir, std::string baseName, int64_t segmentSize, int64_t firstSegmentSize = 0);
  ~SegmentWriter() override;

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override;
  // Positions count the bytes written, without the segments' blocks; a
  // position past the end raises Exception.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return end_; }

  // Closes the segments and keeps the files.
  void Finish();
  const std::vector<std::string>& Segments() const { return segments_; }

private:
  void NextSegment();
  // Bytes segment k holds after its block.
  int64_t Room(size_t k) const;
  // Segment k's file, at byte `offset` of it.
  Stream& SegmentAt(size_t k, int64_t offset);

  std::string outDir_;
  std::string baseName_;
  int64_t segmentSize_;
  int64_t firstSegmentSize_;
  std::vector<std::string> segments_;
  std::vector<int64_t> starts_;      // the position of each segment's first byte
  std::unique_ptr<Stream> last_;     // the last segment, open while it fills
  int64_t lastOffset_ = 0;           // where in its file the next write goes
  std::unique_ptr<Stream> earlier_;  // an earlier segment opened again to write into
  size_t earlierIndex_ = 0;
  int64_t position_ = 0;
  int64_t end_ = 0;
  bool finished_ = false;
};

struct SetArchiveSource {
  // A path whose folder part is where the setup program expands the files.
  std::string Template;
  uint8_t ArcFlags = 0;
  std::vector<ArchiveMember> Members;
};

struct SetWriteOptions {
  std::string OutDir;  // Windows path of the folder that receives the segments
  std::string BaseName = "wuxsetup";
  int64_t SegmentSize = 1440000;  // bytes of each segment file, its 8-byte block included
  // Bytes of the first segment when it shares its disk with other files
  // (install.exe, install.cfg); 0: SegmentSize.
  int64_t FirstSegmentSize = 0;
  TCompressionMethod Method = TCompressionMethod::coLZH5;
  int32_t Key = 0;
  uint8_t Flags = 0;
  std::function<void(int64_t bytesDone)> OnProgress;
  // Threads that compress files at once; the set is the same for every value.
  int Jobs = 1;
};

struct SetWriteResult {
  std::vector<std::string> Segments;                // Windows paths, in order
  std::vector<std::vector<WrittenEntry>> Archives;  // what each archive holds
};

// The stored name of the listing file inside each listing archive.
inline constexpr char kListingName[] = "wuxlist.$L$";

// Builds the set, writing each archive straight into the segments and its
// size into the block before it once the archive is complete. Raises Exception for
// what the format cannot hold (names with trailing spaces or longer than
// 8190 bytes, templates longer than 8191 bytes, more than 65535 archives or
// segments); file errors pass through. Nothing is left behind on failure.
SetWriteResult WriteSegmentedSet(const std::vector<SetArchiveSource>& archives, const SetWriteOptions& options);

}  // namespace wux
