#pragma once
// TSegCompress: reads a segmented install set. It mounts the segment files
// one after the other (asking through the UI port when one is missing or
// wrong), reads the logical stream across their boundaries, builds the
// table of archives and expands each archive into its folder through the
// container it derives from.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "archive/compress.h"
#include "archive/seg_arc.h"
#include "archive/seg_format.h"
#include "platform/file_stream.h"
#include "platform/ui_port.h"

namespace wux {

enum class TSegMode : uint8_t { smNone = 0, smExpand = 1 };

class TSegCompress : public TCompress {
public:
  using TSegBeforeEvent = std::function<void(TSegMode segMode, const std::string& segName, uint16_t segNumber)>;
  using TSegAfterEvent = TSegBeforeEvent;
  using TSegBeforeExpandEvent = std::function<void(TSegArcList& segArcList)>;
  using TSegAfterArchiveEvent = std::function<void(const TSegArcHeader& segArcHdr, const std::string& nameTemplate)>;
  using TSegShowProgressEvent = std::function<void(int32_t percentageDone)>;

  // ui: the mount dialogs, the folder prompt and the processing of pending
  // messages; repaintOwner: lets the caller redraw its display after the folder prompt.
  explicit TSegCompress(UiPort& ui, std::function<void()> repaintOwner = {});

  const std::string& SegBaseName() const { return segBaseName_; }
  void SetSegBaseName(const std::string& value);  // file-name part, lower-cased; empty gives "SegData"
  const std::string& SegDir() const { return segDir_; }
  void SetSegDir(const std::string& value);  // lower-cased; empty gives "a:\"
  const std::string& SegExt() const { return segExt_; }
  void SetSegExt(const std::string& value);  // at most three characters
  bool SegPopUp = true;
  int32_t SegSize() const { return segSize_; }
  void SetSegSize(int32_t value);  // at least 16384
  const std::string& SegTmpDir() const { return segTmpDir_; }
  void SetSegTmpDir(const std::string& value);  // no trailing backslash, lower-cased; empty gives the current folder

  TSegBeforeEvent OnSegBefore;
  TSegAfterEvent OnSegAfter;
  TSegBeforeExpandEvent OnSegBeforeExpand;
  TSegAfterArchiveEvent OnSegAfterArchive;
  TSegShowProgressEvent OnSegShowProgress;

  // Expands the set that starts at segment 1 in SegDir. segArcList then
  // holds the archives kept by OnSegBeforeExpand, Files the paths written.
  void SegExpand(TSegArcList& segArcList);
  std::string SegFileName(uint16_t number) const;
  void BuildSegPath(const std::string& dir);

  // State of the running expansion.
  uint16_t SegNumber() const { return segNumber_; }
  const std::string& SegPath() const { return segPath_; }
  const std::string& SegName() const { return segName_; }
  TSegMode SegMode() const { return segMode_; }
  bool SegAborted() const { return segAborted_; }
  // The scratch copy of the archive being expanded; it still exists while
  // OnSegAfterArchive runs, so a caller may list or test it there.
  const std::string& TmpArchivePath() const { return tmpArchivePath_; }
  // The file a failure of the expansion concerns, for messages: the scratch
  // copy while it is being created, otherwise the segment last mounted.
  const std::string& FailurePath() const { return creatingScratch_ ? tmpArchivePath_ : segPath_; }

  // The listing archive of one scan block may expand to at most this many
  // bytes, and its listing file hold at most kMaxListingRecords records.
  static constexpr int64_t kMaxListingBytes = 8 << 20;
  static constexpr int64_t kMaxListingRecords = 1 << 20;

protected:
  using SegmentStream = std::unique_ptr<FileStream>;

  SegmentStream OpenSegment(uint16_t number);
  void BeforeMount();
  bool AskSegmentDir(std::string& dir, uint16_t number);
  void ReadSegID(Stream& stream);
  void ReadSpanned(SegmentStream& stream, void* buffer, int32_t count);
  // Moves on to the next segment (asking for it as need be) when the
  // current one has no bytes left.
  void NextSegmentWhenDone(SegmentStream& stream);
  void ReadSegHeader(SegmentStream& stream, TSegHeader& header);
  void ReadScan(SegmentStream& stream, TSegArc& arc);
  void ExpandArc(SegmentStream& stream, TSegArc& arc);
  void ExpandSet(TSegArcList& segArcList);
  void CloseSegment(SegmentStream& stream);
  void MuteEvents();
  void RestoreEvents();

private:
  [[noreturn]] void Abort();
  // Copies count bytes of the logical stream into a new scratch file at
  // TmpArchivePath, calling progress(copied) after each piece (of about a
  // hundredth of count).
  void CopyToScratch(SegmentStream& stream, int32_t count, const std::function<void(int64_t)>& progress);
  void Discard(SegmentStream& stream, int32_t count);
  void ReadListing(TSegArc& arc, int32_t recordLength);
  void NewScratchPath();

  UiPort& ui_;
  std::function<void()> repaintOwner_;
  std::string segBaseName_ = "SegData";
  std::string segDir_ = "a:\\";
  std::string segExt_;
  int32_t segSize_ = 1440000;
  std::string segTmpDir_;

  uint16_t segNumber_ = 0;
  std::string segPath_;
  std::string segName_;
  TSegMode segMode_ = TSegMode::smNone;
  bool segAborted_ = false;
  int64_t segRemaining_ = 0;
  std::vector<uint8_t> segBuffer_;
  std::string tmpArchivePath_;
  bool creatingScratch_ = false;
  std::string listingPath_;
  // The scratch files written so far for the listing archive being
  // expanded, upper-cased.
  std::unordered_set<std::string> listingTargets_;

  struct SavedEvents {
    TCompressEvent onCompress;
    TExpandEvent onExpand;
    TRecognizeEvent onRecognize;
    TFilenameCheckEvent onCheckFile;
    TShowProgressEvent onShowProgress;
  } saved_;
};

}  // namespace wux
