#pragma once
// TCompress: lists the entries of a KPAK archive and expands them to files,
// with the checks of header, method, free space, key and checksum.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/compress_errors.h"
#include "archive/decode_ahead.h"
#include "archive/wanted_names.h"
#include "codecs/codec_driver.h"
#include "platform/file_stream.h"
#include "platform/stream.h"

namespace wux {

class TCompress {
public:
  // Compression hook for coCustom on the writing side (never raised here).
  using TCompressEvent = std::function<void(Stream& dest, Stream& source, std::string& compressId, int32_t& outputSize,
                                            int32_t& checksum)>;
  // Expansion of coCustom entries: read exactly sourceSize bytes, write
  // destSize bytes, set checksum to the byte sum (without the key).
  using TExpandEvent = std::function<void(Stream& dest, Stream& source, int32_t sourceSize, int32_t destSize,
                                          const std::string& compressId, int32_t& checksum)>;
  // Called with each target before it is written: change it, clear it
  // (skip the entry) or set "*" (stop).
  using TFilenameCheckEvent = std::function<void(std::string& filepath, TCProcessMode mode)>;
  using TRecognizeEvent = std::function<void(const std::string& compressId, bool& recognized)>;
  // Called after each entry that a codec expanded and that passed its
  // tests, with its target and how the decoder used the entry's data.
  using TStreamUseEvent = std::function<void(const std::string& target, const StreamUse& use)>;

  TCompress() = default;
  virtual ~TCompress() = default;
  TCompress(const TCompress&) = delete;
  TCompress& operator=(const TCompress&) = delete;

  TCompressEvent OnCompress;
  TExpandEvent OnExpand;
  TFilenameCheckEvent OnCheckFile;
  TRecognizeEvent OnRecognize;
  TShowProgressEvent OnShowProgress;
  TStreamUseEvent OnStreamUse;

  const std::string& TargetPath() const { return targetPath_; }
  // Appends a backslash to a value that is not empty and lacks one.
  void SetTargetPath(const std::string& value);
  bool MakeDirectories = false;
  bool ExceptionOnFileError = false;
  int32_t Key = 0;
  bool CheckSpaceBeforeExpand = false;
  // Threads that decode the entries of an archive file: the one that writes
  // the files, which decodes an entry in its turn, and Threads - 1 that
  // decode entries ahead of it (so as many cores as threads are kept busy,
  // and the writer has its own). 1: each entry is decoded as it is written.
  // Whatever the number, files, events, questions and errors come in
  // archive order, each as it would without them, and the files written
  // are the same.
  int Threads = 1;

  // Appends one line per entry; list is not cleared first.
  void ListArchive(const std::string& archiveFile, std::vector<ListedEntry>& list);
  // Expands every entry (files null) or those named in files; on success
  // files is replaced by the target paths written.
  void ExpandArchive(const std::string& archiveFile, std::vector<std::string>* files);

  // The routines behind them.
  void ListArchiveStream(Stream& stream, std::vector<ListedEntry>& list);
  void ExpandArchiveStream(Stream& stream, std::vector<std::string>* files);
  void ReadArchiveHeader(Stream& stream, TArchiveHeader& header, std::string& methodId);
  void MakeArchiveHeader(TArchiveHeader& header, const std::string& methodId, int32_t totalSize,
                         uint8_t archiveType) const;
  // True when the header and its name were read whole. A header with a
  // negative name length or size ends the archive.
  bool ReadEntryHeader(Stream& stream, TEntryHeader& header, std::string& name);
  TCompressionMethod RecognizeMethod(const std::string& methodId);
  // Expands one entry's data from source (at the data) to dest and tests it.
  // The output of a codec is held to expandedSize. For the codec methods,
  // use (if given) receives how the decoder used the data, also when the
  // checksum then fails or the decoder was stopped past the data's end; it
  // stays as it is for the others, and when a decoder fails on a table.
  void ExpandEntry(Stream& dest, Stream& source, int32_t lockState, const std::string& methodId,
                   TCompressionMethod method, int32_t checksum, int32_t expandedSize, int32_t compressedSize,
                   StreamUse* use = nullptr);
  // Bytes available for a target file, at most 2147483647. While an
  // expansion runs, the drive is asked again only once what it has written
  // since could bring the answer below that cap.
  virtual int32_t SpaceForFile(const std::string& path) const;
  // Creates a folder and its missing parents (EInOutError when it cannot).
  static void MakeFolders(const std::string& path);
  static bool NameInList(const std::vector<std::string>& list, const std::string& name);

  // Raises EReadError when fewer than compressedSize bytes of the entry's
  // data are left in the stream (a cut archive is never decoded into a file).
  static void RequireEntryData(Stream& stream, int32_t compressedSize);

private:
  // The expansion loop over an archive read from stream; ahead, when given,
  // has decoded the entries it holds already.
  void ExpandEntries(Stream& stream, std::vector<std::string>* files, const FileStream* ahead);
  // The entries the expansion will decode, from stream's position on.
  std::vector<AheadEntry> EntriesToDecodeAhead(Stream& stream, int64_t totalSize, WantedNames* wanted);
  // ExpandEntry's work on its own: the key, the coCustom handler and a
  // progress hook given, nothing else of the component used, so that it also
  // runs on a worker thread.
  static void DecodeEntry(Stream& dest, Stream& source, const TEntryHeader& header, const std::string& methodId,
                          int32_t key, const TExpandEvent* onExpand, const TShowProgressEvent& progress,
                          StreamUse* use);
  // ExpandEntry with its own progress hook (the caller's, or one that
  // replays what was answered already).
  void ExpandEntryWith(Stream& dest, Stream& source, const TEntryHeader& header, const std::string& methodId,
                       const TShowProgressEvent& progress, StreamUse* use);
  // An entry decoded ahead, written to out in its turn: its progress reports
  // go to OnShowProgress first, and one answered with -1 has the entry
  // decoded here after all, so that it stops where it would have.
  void WriteDecoded(const DecodedEntry& decoded, FileStream& out, Stream& stream, int64_t dataStart,
                    const TEntryHeader& header, const std::string& methodId, StreamUse& use);

  std::string targetPath_;
  // The free space SpaceForFile last learnt while an expansion runs, and the
  // bytes written since.
  struct FreeSpace {
    int drive = -1;
    int64_t known = 0;
    int64_t spent = 0;
  };
  mutable FreeSpace freeSpace_;
};

// A whole entry's decoder ends on the last byte of the entry's data. The
// byte sum of the format misses damage that only moves bytes around; such
// damage mostly makes the decoder stop short of that byte or need bytes
// past it. Returns what went wrong ("compressed data ended 3 bytes early",
// "12 bytes of compressed data left unused"), or "" for an exact fit.
std::string EntryDataProblem(const StreamUse& use);

}  // namespace wux
