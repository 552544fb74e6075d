/*
 * Reads a segmented set. Segment files are mounted in number order and each is checked by its ID
 * header. ReadSpanned and CopyToScratch then read one logical stream across them, with
 * segRemaining_ counting the bytes left in the current segment. SegExpand prepares the shared
 * buffer and the scratch folder. ExpandSet then reads the set header and one scan block per
 * archive; each scan block carries a template path and a small listing archive that is expanded to
 * learn the file names. It passes the table to OnSegBeforeExpand and expands each archive from a
 * scratch copy through the inherited container.
 */
#include "archive/seg_compress.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

constexpr char kAborted[] = "(TSegCompress) Operation aborted by user";
constexpr char kOpenFailed[] = "(TSegCompress) Stream open failed";
constexpr char kReadFailed[] = "(TSegCompress) Stream read failed";
constexpr char kRetry[] = "Correct and then press OK, or Cancel to abort";

// Only ASCII letters are folded; every other byte, including the bytes of double-byte characters,
// is kept as it is.
std::string LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The text of a zero-terminated field of at most `size` bytes.
std::string TextOf(const uint8_t* field, size_t size) {
  // When the field has no zero byte, the whole field is the text, so a full field of size bytes
  // yields size characters.
  const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, size));
  return std::string(reinterpret_cast<const char*>(field), end ? static_cast<size_t>(end - field) : size);
}

// Runs a clean-up when the scope is left, whichever way.
template <class F>
class OnExit {
public:
  explicit OnExit(F f) : f_(std::move(f)) {}
  ~OnExit() { f_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

private:
  F f_;
};

}  // namespace

TSegCompress::TSegCompress(UiPort& ui, std::function<void()> repaintOwner)
    : ui_(ui), repaintOwner_(std::move(repaintOwner)) {
  // segTmpDir_ has no default value, so construction fills it with the current folder.
  SetSegTmpDir("");
}

void TSegCompress::SetSegBaseName(const std::string& value) {
  const std::string name = LowerCase(ExtractFileName(value));
  // ExtractFileName drops any folder part, so "C:\Data\Disk" becomes "disk".
  segBaseName_ = name.empty() ? "SegData" : name;
}

void TSegCompress::SetSegDir(const std::string& value) { segDir_ = value.empty() ? "a:\\" : LowerCase(value); }

// substr keeps at most three characters: "lzhx" becomes "lzh", and shorter values are kept as
// given.
void TSegCompress::SetSegExt(const std::string& value) { segExt_ = value.substr(0, 3); }

// Values below 16384, including zero and negative values, are raised to 16384.
void TSegCompress::SetSegSize(int32_t value) { segSize_ = std::max(value, 16384); }

void TSegCompress::SetSegTmpDir(const std::string& value) {
  segTmpDir_ = LowerCase(ExcludeTrailingBackslash(value.empty() ? fs::GetCurrentDir() : value));
}

std::string TSegCompress::SegFileName(uint16_t number) const { return SegmentFileName(segBaseName_, segExt_, number); }

void TSegCompress::BuildSegPath(const std::string& dir) {
  // segNumber_ must be set before this call. BeforeMount calls this again after the folder prompt
  // has changed segDir_.
  segName_ = SegFileName(segNumber_);
  segPath_ = ExcludeTrailingBackslash(dir) + "\\" + segName_;
}

void TSegCompress::Abort() { throw ESegError(kAborted); }

void TSegCompress::SegExpand(TSegArcList& segArcList) {
  // Per-run flags are reset so that an abort or a scratch-file creation from an earlier run does
  // not affect this one.
  segAborted_ = false;
  creatingScratch_ = false;
  segMode_ = TSegMode::smExpand;
  segBuffer_.assign(kSegBufferSize, 0);
  // Swapping with an empty vector releases the buffer's capacity on every exit, whether it returns
  // normally or throws.
  OnExit freeBuffer([this] { std::vector<uint8_t>().swap(segBuffer_); });
  // Before the first segment is asked for: a scratch folder that cannot be
  // made would fail only after the user had inserted the disk.
  if (!fs::ForceDirectories(segTmpDir_)) throw ESegError("(TSegCompress) Unable to create directory " + segTmpDir_);
  // The caller's table is cleared only after the scratch folder exists, so a failure to create it
  // leaves the table untouched.
  segArcList.Clear();
  ExpandSet(segArcList);
}

void TSegCompress::ExpandSet(TSegArcList& segArcList) {
  SegmentStream stream;
  // Closes the segment and zeroes segRemaining_ on every exit.
  OnExit close([&] { CloseSegment(stream); });
  TSegHeader header;
  stream = OpenSegment(1);
  ReadSegID(*stream);
  // The ID header of segment 1 is consumed first. The set header that follows may span into
  // segment 2.
  ReadSegHeader(stream, header);

  // Scan blocks expand their listing archives through this same container. The caller's events are
  // muted for that step and restored before OnSegBeforeExpand, so the real archives report through
  // them.
  MuteEvents();
  {
    OnExit restore([this] { RestoreEvents(); });
    for (uint16_t k = 0; k < header.ArcCount; ++k) {
      auto arc = std::make_unique<TSegArc>();
      ReadScan(stream, *arc);
      // Sequence is the position in scan order, starting at 0; ExpandArc matches it against each
      // archive block's sequence.
      arc->Sequence = k;
      segArcList.Add(std::move(arc));
    }
  }
  if (OnSegBeforeExpand) OnSegBeforeExpand(segArcList);
  if (segAborted_) Abort();
  // The stream only moves forward, so the table must stay in sequence order. ExpandArc discards
  // the data of any entry that OnSegBeforeExpand removed.
  for (auto& arc : segArcList) ExpandArc(stream, *arc);
}

TSegCompress::SegmentStream TSegCompress::OpenSegment(uint16_t number) {
  segNumber_ = number;
  BuildSegPath(segDir_);
  // Loops until the right segment is found or the user cancels. Each pass calls BeforeMount, which
  // may prompt for a new folder.
  for (;;) {
    BeforeMount();
    std::string message;
    if (fs::FileExists(segPath_)) {
      TSegIDHeader id;
      try {
        // A separate probe reads only the ID header. Any failure to open or read it becomes
        // kOpenFailed.
        FileStream probe(segPath_, fmOpenRead | fmShareExclusive);
        uint8_t raw[TSegIDHeader::kSize];
        if (probe.Read(raw, TSegIDHeader::kSize) != TSegIDHeader::kSize) throw ESegError(kOpenFailed);
        id = TSegIDHeader::Decode(raw);
      } catch (const Exception&) {
        throw ESegError(kOpenFailed);
      }
      // A file with the expected name but a wrong ID fails at once; a right ID with a wrong number
      // asks for another disk.
      if (!HasID(id.ID, "SSeg")) throw ESegError(kOpenFailed);
      if (id.SegNumber == number) {
        SegmentStream stream;
        try {
          stream = std::make_unique<FileStream>(segPath_, fmOpenRead | fmShareExclusive);
        } catch (const Exception&) {
          throw ESegError(kOpenFailed);
        }
        // segRemaining_ starts at the full file size; ReadSegID then subtracts the ID header.
        segRemaining_ = stream->Size();
        return stream;
      }
      message = std::string("Incorrect segmented mounted!\n\r") + kRetry;
    } else {
      message = "Unable to locate \"" + segName_ + "\" on this segment!" + "\n\r" + kRetry;
    }
    // Cancel marks the run aborted and throws; OK goes round the loop and checks again.
    if (!ui_.ErrorOkCancel(message)) {
      segAborted_ = true;
      Abort();
    }
  }
}

void TSegCompress::BeforeMount() {
  if (SegPopUp) {
    // AskSegmentDir returns true when the user cancels.
    segAborted_ = AskSegmentDir(segDir_, segNumber_);
    if (repaintOwner_) repaintOwner_();
    if (segAborted_) Abort();
    BuildSegPath(segDir_);
  }
  // OnSegBefore sees the name of the segment about to be checked, after any new folder has been
  // applied.
  if (OnSegBefore) OnSegBefore(segMode_, segName_, segNumber_);
  if (segAborted_) Abort();
}

bool TSegCompress::AskSegmentDir(std::string& dir, uint16_t number) {
  for (;;) {
    std::string value = dir;
    // An empty answer asks again; only Cancel ends the prompt without a folder.
    if (!ui_.InputQuery("Mount Segment #" + std::to_string(number), "Directory Path:", value)) return true;
    if (!value.empty()) {
      dir = value;
      return false;
    }
  }
}

void TSegCompress::ReadSegID(Stream& stream) {
  uint8_t raw[TSegIDHeader::kSize];
  if (stream.Read(raw, TSegIDHeader::kSize) != TSegIDHeader::kSize || !HasID(TSegIDHeader::Decode(raw).ID, "SSeg"))
    throw ESegError("(TSegCompress) Invalid Segment ID Header");
  segRemaining_ -= TSegIDHeader::kSize;
}

void TSegCompress::NextSegmentWhenDone(SegmentStream& stream) {
  // This is a loop, not an if: a segment holding only its ID header leaves segRemaining_ at 0
  // after ReadSegID, and the next segment is then opened.
  while (segRemaining_ <= 0) {
    stream.reset();
    if (OnSegAfter) OnSegAfter(segMode_, segName_, segNumber_);
    if (segAborted_) Abort();
    // The segment number cannot go past 65535, so the read fails there.
    if (segNumber_ == UINT16_MAX) throw ESegError(kReadFailed);
    stream = OpenSegment(static_cast<uint16_t>(segNumber_ + 1));
    ReadSegID(*stream);
  }
}

void TSegCompress::ReadSpanned(SegmentStream& stream, void* buffer, int32_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    NextSegmentWhenDone(stream);
    // Each read stops at the end of the current segment. A 10-byte span with 4 bytes left reads 4
    // here and 6 after the next segment is opened.
    const auto n = static_cast<int32_t>(std::min<int64_t>({count, kSegBufferSize, segRemaining_}));
    const int32_t got = stream->Read(out, n);
    // A segment that ends before its size said must not be waited on.
    if (got <= 0) throw ESegError(kReadFailed);
    out += got;
    count -= got;
    segRemaining_ -= got;
    ui_.ProcessMessages();
  }
}

void TSegCompress::ReadSegHeader(SegmentStream& stream, TSegHeader& header) {
  uint8_t raw[TSegHeader::kSize] = {};
  ReadSpanned(stream, raw, TSegHeader::kSize);
  header = TSegHeader::Decode(raw);
  if (!HasID(header.ID, "SHdr")) throw ESegError("(TSegCompress) Invalid Segment Header ID");
}

void TSegCompress::NewScratchPath() {
  // One scratch name is reused for each listing and archive, and any leftover file from an earlier
  // step is deleted first.
  tmpArchivePath_ = ExcludeTrailingBackslash(segTmpDir_) + "\\" + segBaseName_ + ".$A$";
  fs::DeleteFile(tmpArchivePath_);
}

void TSegCompress::CopyToScratch(SegmentStream& stream, int32_t count, const std::function<void(int64_t)>& progress) {
  std::unique_ptr<FileStream> out;
  // creatingScratch_ is true only while the file is being created, so FailurePath names the
  // scratch file for that step alone.
  creatingScratch_ = true;
  try {
    out = std::make_unique<FileStream>(tmpArchivePath_, fmCreate);
  } catch (const Exception&) {
    throw ESegError(kOpenFailed);
  }
  creatingScratch_ = false;
  // Pieces of a hundredth: progress moves by the percent, and a large
  // archive takes few calls (the kernel copies them where it can).
  const int64_t piece = std::clamp<int64_t>(count / 100, kSegBufferSize, 1 << 20);
  try {
    for (int64_t copied = 0; copied < count;) {
      NextSegmentWhenDone(stream);
      const int64_t n = std::min({count - copied, piece, segRemaining_});
      const int64_t got = out->CopyFromFile(*stream, n);
      // A segment that ends before its size said must not be waited on.
      if (got <= 0) throw ESegError(kReadFailed);
      copied += got;
      segRemaining_ -= got;
      ui_.ProcessMessages();
      if (progress) progress(copied);
    }
  } catch (...) {
    // The partial scratch file is closed and deleted before the error is passed on.
    out.reset();
    fs::DeleteFile(tmpArchivePath_);
    throw;
  }
}

void TSegCompress::Discard(SegmentStream& stream, int32_t count) {
  // Skips count bytes through the shared buffer, crossing segment boundaries the way ReadSpanned
  // does.
  for (int32_t left = count; left > 0;) {
    const int32_t n = std::min(left, kSegBufferSize);
    ReadSpanned(stream, segBuffer_.data(), n);
    left -= n;
  }
}

void TSegCompress::ReadScan(SegmentStream& stream, TSegArc& arc) {
  uint8_t raw[TSegScanHeader::kSize] = {};
  ReadSpanned(stream, raw, TSegScanHeader::kSize);
  const TSegScanHeader scan = TSegScanHeader::Decode(raw);
  if (!HasID(scan.ID, "Scan")) throw ESegError("(TSegCompress) Invalid Scan ID Header");
  // The length fields are checked before they size any read of the shared buffer. A record length
  // of 0 would leave the loop in ReadListing without progress.
  if (scan.TemplateLength > kMaxTemplateLength)
    throw ESegError("(TSegCompress) Template of " + std::to_string(scan.TemplateLength) +
                    " bytes is too long (at most 8191)");
  if (scan.RecordLength < 1 || scan.RecordLength > kMaxRecordLength)
    throw ESegError("(TSegCompress) Invalid listing record length " + std::to_string(scan.RecordLength) +
                    " (1 to 8191)");
  if (scan.ListingSize < 0) throw ESegError("(TSegCompress) Invalid listing size " + std::to_string(scan.ListingSize));

  std::fill(segBuffer_.begin(), segBuffer_.end(), 0);
  ReadSpanned(stream, segBuffer_.data(), scan.TemplateLength);
  arc.Template = TextOf(segBuffer_.data(), scan.TemplateLength);
  // For a template with no backslash, rfind gives npos, and npos + 1 wraps to 0, leaving
  // TemplateDir empty. For "c:\app\x.lzh" the result is "c:\app\".
  arc.TemplateDir = arc.Template.substr(0, arc.Template.rfind('\\') + 1);
  arc.ArcFlags = scan.ArcFlags;
  arc.Files.clear();

  NewScratchPath();
  CopyToScratch(stream, scan.ListingSize, nullptr);

  const std::string savedTarget = TargetPath();
  // The listing archive is expanded into the scratch folder. The caller's target path is restored
  // on both the success and the failure path.
  SetTargetPath(segTmpDir_ + "\\");
  std::vector<std::string> written;
  try {
    std::vector<ListedEntry> listed;
    // The entries are listed first and their expanded sizes added up, so an oversized listing is
    // refused before any byte is written.
    ListArchive(tmpArchivePath_, listed);
    int64_t bytes = 0;
    for (const auto& entry : listed) {
      bytes += entry.Info.ExpandedSize;
      written.push_back(entry.Name);
    }
    if (bytes > kMaxListingBytes) throw ESegError("(TSegCompress) Listing file too large");
    // Cleared for each listing archive, so the duplicate check in OnCheckFile applies within one
    // archive only.
    listingTargets_.clear();
    ExpandArchive(tmpArchivePath_, &written);
  } catch (...) {
    SetTargetPath(savedTarget);
    fs::DeleteFile(tmpArchivePath_);
    if (!listingPath_.empty()) fs::DeleteFile(listingPath_);
    throw;
  }
  SetTargetPath(savedTarget);
  fs::DeleteFile(tmpArchivePath_);
  // A listing archive that yields no file has no listing to open.
  if (written.empty()) throw ESegError(kOpenFailed);
  // Only the first file written is read as the listing.
  listingPath_ = written.front();
  ReadListing(arc, scan.RecordLength);
}

void TSegCompress::ReadListing(TSegArc& arc, int32_t recordLength) {
  std::unique_ptr<FileStream> listing;
  try {
    listing = std::make_unique<FileStream>(listingPath_, fmOpenRead | fmShareExclusive);
  } catch (const Exception&) {
    fs::DeleteFile(listingPath_);
    throw ESegError(kOpenFailed);
  }
  // Records are read through a buffer: a listing holds one for every file.
  auto records = std::make_unique<FileReader>(*listing);
  // Both streams are closed before the delete, because the listing is held open exclusively and
  // could not be deleted while open.
  const auto fail = [&](const char* message) {
    records.reset();
    listing.reset();
    fs::DeleteFile(listingPath_);
    throw ESegError(message);
  };
  const int64_t size = records->Size();
  if (size > kMaxListingBytes) fail("(TSegCompress) Listing file too large");
  for (int64_t done = 0; done < size;) {
    // The last record may be shorter: a 250-byte listing with 100-byte records is read as 100, 100
    // and 50 bytes.
    const auto n = static_cast<int32_t>(std::min<int64_t>(recordLength, size - done));
    std::fill_n(segBuffer_.begin(), n, 0);
    try {
      records->ReadBuffer(segBuffer_.data(), n);
    } catch (const Exception&) {
      fail(kReadFailed);
    }
    std::string name = TextOf(segBuffer_.data(), static_cast<size_t>(n));
    // Records are padded with trailing spaces. For an all-space name, npos + 1 wraps to 0 and the
    // name is erased to empty.
    name.erase(name.find_last_not_of(' ') + 1);
    if (static_cast<int64_t>(arc.Files.size()) >= kMaxListingRecords) fail("(TSegCompress) Listing file too large");
    arc.Files.push_back(std::move(name));
    done += n;
  }
  records.reset();
  listing.reset();
  fs::DeleteFile(listingPath_);
}

void TSegCompress::ExpandArc(SegmentStream& stream, TSegArc& arc) {
  TSegArcHeader block;
  for (;;) {
    uint8_t raw[TSegArcHeader::kSize] = {};
    ReadSpanned(stream, raw, TSegArcHeader::kSize);
    block = TSegArcHeader::Decode(raw);
    if (!HasID(block.ID, "SArc")) throw ESegError("(TSegCompress) Invalid Archive ID Header");
    if (block.ArcSize < 0) throw ESegError("(TSegCompress) Invalid archive size " + std::to_string(block.ArcSize));
    // Blocks come in sequence order. A block past this entry's sequence means its data has already
    // gone by; a lower one belongs to an entry not in the table and is skipped.
    if (arc.Sequence < block.Sequence) throw ESegError("(TSegCompress) Invalid Archive sequence number");
    if (arc.Sequence == block.Sequence) break;
    Discard(stream, block.ArcSize);
  }
  NewScratchPath();
  const int64_t size = block.ArcSize;
  CopyToScratch(stream, block.ArcSize, [this, size](int64_t copied) {
    // With size 200 and 50 bytes copied, the event gets 25. When size is 0 the copy loop never
    // runs, so this division never happens.
    if (OnSegShowProgress) OnSegShowProgress(static_cast<int32_t>(copied * 100 / size));
  });

  // Folders named in the stored names are created under the template's folder.
  MakeDirectories = true;
  SetTargetPath(arc.TemplateDir);
  try {
    ExpandArchive(tmpArchivePath_, &arc.Files);
  } catch (...) {
    fs::DeleteFile(tmpArchivePath_);
    throw;
  }
  // The scratch copy is deleted only after OnSegAfterArchive has run, so the handler can still
  // open it.
  if (OnSegAfterArchive) OnSegAfterArchive(block, arc.Template);
  if (segAborted_) Abort();
  fs::DeleteFile(tmpArchivePath_);
}

void TSegCompress::CloseSegment(SegmentStream& stream) {
  stream.reset();
  segRemaining_ = 0;
}

void TSegCompress::MuteEvents() {
  // The caller's handlers are saved so that RestoreEvents can put them back. OnCheckFile is
  // replaced below rather than cleared.
  saved_ = {OnCompress, OnExpand, OnRecognize, OnCheckFile, OnShowProgress};
  OnCompress = nullptr;
  OnExpand = nullptr;
  OnRecognize = nullptr;
  OnShowProgress = nullptr;
  // Files of a listing archive land in the scratch folder under their bare
  // names, whatever folders the stored names give.
  // Of two entries with one bare name the first, the one the listing is read
  // from, is kept; the later one is skipped.
  OnCheckFile = [this](std::string& filepath, TCProcessMode) {
    filepath = ExcludeTrailingBackslash(segTmpDir_) + "\\" + ExtractFileName(filepath);
    if (!listingTargets_.insert(AnsiUpperCase(filepath)).second) filepath.clear();
  };
}

void TSegCompress::RestoreEvents() {
  OnCompress = std::move(saved_.onCompress);
  OnExpand = std::move(saved_.onExpand);
  OnRecognize = std::move(saved_.onRecognize);
  OnCheckFile = std::move(saved_.onCheckFile);
  OnShowProgress = std::move(saved_.onShowProgress);
  // saved_ is emptied so that it holds no copies of the handlers between runs.
  saved_ = {};
}

}  // namespace wux
