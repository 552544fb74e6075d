#pragma once
// TCompress: lists the entries of a KPAK archive and expands them to files,
// with the checks of header, method, free space, key and checksum.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/compress_errors.h"
#include "codecs/codec_driver.h"
#include "platform/stream.h"

namespace wux {

class TCompress {
public:
  // Compression hook for coCustom on the writing side (never raised here).
  using TCompressEvent = std::function<void(Stream& dest, Stream& source, std::string& CompressID,
                                            int32_t& Outputsize, int32_t& checksum)>;
  // Expansion of coCustom entries: read exactly Sourcesize bytes, write
  // Destsize bytes, set checksum to the byte sum (without the key).
  using TExpandEvent = std::function<void(Stream& dest, Stream& source, int32_t Sourcesize, int32_t Destsize,
                                          const std::string& CompressID, int32_t& checksum)>;
  // Called with each target before it is written: change it, clear it
  // (skip the entry) or set "*" (stop).
  using TFilenameCheckEvent = std::function<void(std::string& filepath, TCProcessMode mode)>;
  using TRecognizeEvent = std::function<void(const std::string& CompressID, bool& recognized)>;

  TCompress() = default;
  virtual ~TCompress() = default;
  TCompress(const TCompress&) = delete;
  TCompress& operator=(const TCompress&) = delete;

  TCompressEvent OnCompress;
  TExpandEvent OnExpand;
  TFilenameCheckEvent OnCheckFile;
  TRecognizeEvent OnRecognize;
  TShowProgressEvent OnShowProgress;

  const std::string& TargetPath() const { return targetPath_; }
  // Appends a backslash to a value that is not empty and lacks one.
  void SetTargetPath(const std::string& value);
  bool MakeDirectories = false;
  bool ExceptionOnFileError = false;
  int32_t Key = 0;
  bool CheckSpaceBeforeExpand = false;

  // Appends one line per entry; List is not cleared first.
  void ListArchive(const std::string& ArchiveFile, std::vector<ListedEntry>& List);
  // Expands every entry (Files null) or those named in Files; on success
  // Files is replaced by the target paths written.
  void ExpandArchive(const std::string& ArchiveFile, std::vector<std::string>* Files);

  // The routines behind them.
  void ListArchiveStream(Stream& stream, std::vector<ListedEntry>& List);
  void ExpandArchiveStream(Stream& stream, std::vector<std::string>* Files);
  void ReadArchiveHeader(Stream& stream, TArchiveHeader& Header, std::string& MethodID);
  void MakeArchiveHeader(TArchiveHeader& Header, const std::string& MethodID, int32_t TotalSize,
                         uint8_t ArchiveType) const;
  // True when the header and its name were read whole. A header with a
  // negative name length or size ends the archive.
  bool ReadEntryHeader(Stream& stream, TEntryHeader& Header, std::string& Name);
  TCompressionMethod RecognizeMethod(const std::string& MethodID);
  // Expands one entry's data from Source (at the data) to Dest and tests it.
  // The output of a codec is held to ExpandedSize.
  void ExpandEntry(Stream& Dest, Stream& Source, int32_t LockState, const std::string& MethodID,
                   TCompressionMethod Method, int32_t Checksum, int32_t ExpandedSize, int32_t CompressedSize);
  // Bytes available for a target file, at most 2147483647.
  virtual int32_t SpaceForFile(const std::string& Path) const;
  // Creates a folder and its missing parents (EInOutError when it cannot).
  static void MakeFolders(const std::string& Path);
  static bool NameInList(const std::vector<std::string>& List, const std::string& Name);

  // Raises EReadError when fewer than CompressedSize bytes of the entry's
  // data are left in the stream (a cut archive is never decoded into a file).
  static void RequireEntryData(Stream& stream, int32_t CompressedSize);

private:
  std::string targetPath_;
};

}  // namespace wux
