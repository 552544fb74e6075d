#pragma once
// A stream on a file named by a Windows path.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace wux {

// Open modes: one access mode OR one share mode; fmCreate creates the file
// or empties an existing one and opens it for reading and writing.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFF00;

class FileStream final : public Stream {
public:
  // Raises EFOpenError "Cannot open file %s" or, with fmCreate, EFCreateError
  // "Cannot create file %s". Share modes are kept between the streams of
  // cooperating processes (advisory locks on Linux, the sharing modes of
  // CreateFile on Windows): exclusive (and fmCreate) excludes every other
  // open, deny-write excludes writers.
  FileStream(const std::string& fileName, uint16_t mode);
  ~FileStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // Reads up to count bytes at a position, without using or moving the
  // stream's own position: several threads may read one file this way
  // while only they read it. Returns how many arrived (0 at the end).
  int32_t ReadAt(int64_t position, void* buffer, int32_t count) const;
  // Copies up to count bytes from source's position to this stream's,
  // moving both on; between files on one host file system the kernel copies
  // them without a pass through this process. Returns how many were copied:
  // fewer only where source ends. Raises EReadError when source cannot be
  // read and EWriteError (as WriteBuffer) when this file cannot take them.
  int64_t CopyFromFile(FileStream& source, int64_t count);

  const std::string& FileName() const { return fileName_; }
  const std::string& HostFileName() const { return hostName_; }
  // Last-write time as local DOS date (high word) and time (low word).
  int32_t GetDosDateTime() const;
  void SetDosDateTime(int32_t dosDateTime);
  // The file's attributes as fs::FileSetAttr sets them, through the open
  // file where the host allows (else once it is closed).
  void SetAttributes(int32_t attr);

protected:
  std::string DescribeWriteFailure() override;

private:
  // The part of a copy the host makes by itself (0 where it cannot).
  int64_t CopyInKernel(FileStream& source, int64_t count);

  std::string fileName_;
  std::string hostName_;
#ifdef _WIN32
  void* handle_ = nullptr;  // HANDLE
  int32_t pendingAttributes_ = -1;
#else
  int fd_ = -1;
  bool created_ = false;  // this stream made the file: it has no attributes of an earlier one
#endif
  int lastError_ = 0;
};

// Reads a file through a buffer of its own, by position: the file stream's
// own position is neither used nor moved, so other threads may read the file
// by position (FileStream::ReadAt) meanwhile. For readers that take many
// small pieces in order and skip forward; Size is asked of the file once.
class FileReader final : public Stream {
public:
  explicit FileReader(FileStream& file, int32_t bufferSize = 1 << 16);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return size_; }
  const FileStream& File() const { return file_; }

private:
  const FileStream& file_;
  std::vector<uint8_t> buffer_;
  int64_t bufferStart_ = 0;  // file position of buffer_[0]
  int32_t filled_ = 0;       // bytes of buffer_ that hold the file
  int64_t position_ = 0;
  int64_t size_;
};

}  // namespace wux
