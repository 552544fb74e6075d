/*
 * A file stream on Windows. The constructor maps the Windows path through WidePath and opens it
 * with the access and sharing packed in the mode word, throwing EFCreateError or EFOpenError when
 * that fails. Read and Write loop until the count is met; Write keeps the system error for
 * DescribeWriteFailure instead of throwing. ReadAt reads at an absolute offset, and attributes
 * given to SetAttributes are applied by the destructor once the handle is closed.
 */
#include "platform/file_stream.h"

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/win32/wide.h"

namespace wux {
namespace {

HANDLE AsHandle(void* h) { return static_cast<HANDLE>(h); }

// The sharing a stream grants others: exclusive (and fmCreate) none,
// deny-write readers only, deny-none everything; compatibility mode lets
// readers share with readers.
DWORD ShareMode(bool create, int access, int share) {
  // Any other share value, compatibility mode among them, reaches the last line: readers may share
  // with a reader, and a writer shares with nobody.
  if (create || share == fmShareExclusive) return 0;
  if (share == fmShareDenyNone) return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  if (share == fmShareDenyWrite) return FILE_SHARE_READ;
  return access == fmOpenRead ? FILE_SHARE_READ : 0;
}

}  // namespace

FileStream::FileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
  // One mode word carries three settings: fmCreate in the high byte, the access in the low two
  // bits and the sharing in bits 4 to 7.
  const bool create = (mode & 0xFF00) == fmCreate;
  const auto fail = [&]() -> void {
    if (create) throw EFCreateError("Cannot create file " + fileName);
    throw EFOpenError("Cannot open file " + fileName);
  };
  const auto wide = win32::WidePath(fileName);
  // A path WidePath cannot map, such as a drive a test host lacks, fails as an open or create
  // error.
  if (!wide) fail();
  hostName_ = win32::WideToUtf8(*wide);

  const int access = mode & 0x03;
  const int share = mode & 0xF0;
  DWORD desired = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (create) {
    // A read-only file cannot be replaced; checked here because Wine run as
    // root would replace it.
    const DWORD attr = ::GetFileAttributesW(wide->c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) fail();
    desired = GENERIC_READ | GENERIC_WRITE;
    disposition = CREATE_ALWAYS;
  } else if (access == fmOpenWrite) {
    desired = GENERIC_WRITE;
  } else if (access == fmOpenReadWrite) {
    desired = GENERIC_READ | GENERIC_WRITE;
  }
  win32::Handle file(::CreateFileW(wide->c_str(), desired, ShareMode(create, access, share), nullptr, disposition,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) fail();
  handle_ = file.Release();
}

FileStream::~FileStream() {
  if (handle_) ::CloseHandle(AsHandle(handle_));
  // Set once the file is closed: a read-only file could no longer be written.
  if (pendingAttributes_ >= 0) fs::FileSetAttr(fileName_, pendingAttributes_);
}

void FileStream::SetAttributes(int32_t attr) { pendingAttributes_ = attr; }

int32_t FileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    DWORD n = 0;
    if (!::ReadFile(AsHandle(handle_), out + done, static_cast<DWORD>(count - done), &n, nullptr))
      throw EReadError("Cannot read file " + fileName_ + ": " + win32::ErrorText(::GetLastError()));
    // ReadFile giving 0 bytes means the end of the file, so Read returns fewer than count there,
    // and 0 once already at the end.
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t FileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const auto* in = static_cast<const char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    DWORD n = 0;
    if (!::WriteFile(AsHandle(handle_), in + done, static_cast<DWORD>(count - done), &n, nullptr) || n == 0) {
      // A write that reports success but stores nothing leaves no system error, so it is recorded
      // as a full disk for DescribeWriteFailure.
      lastError_ = static_cast<int>(n == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError());
      break;
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

// Windows has no copy of a part of a file between two handles.
int64_t FileStream::CopyInKernel(FileStream&, int64_t) { return 0; }

int32_t FileStream::ReadAt(int64_t position, void* buffer, int32_t count) const {
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    // Every read by position names its offset, so the handle's own position,
    // which ReadFile moves, is of no concern to the others.
    OVERLAPPED at{};
    // The 64-bit offset is split into two 32-bit halves: 0x100000010 gives Offset 0x10 and
    // OffsetHigh 1.
    const auto offset = static_cast<uint64_t>(position + done);
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD n = 0;
    if (!::ReadFile(AsHandle(handle_), out + done, static_cast<DWORD>(count - done), &n, &at)) {
      const DWORD error = ::GetLastError();
      // A read by offset at or past the end fails with ERROR_HANDLE_EOF instead of returning 0
      // bytes, so that error ends the loop as n == 0 does.
      if (error == ERROR_HANDLE_EOF) break;
      throw EReadError("Cannot read file " + fileName_ + ": " + win32::ErrorText(error));
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  // -1 when the move fails, for example when it would make the position negative.
  if (!::SetFilePointerEx(AsHandle(handle_), distance, &position, method)) return -1;
  return static_cast<int64_t>(position.QuadPart);
}

int32_t FileStream::GetDosDateTime() const {
  FILETIME written{};
  if (!::GetFileTime(AsHandle(handle_), nullptr, nullptr, &written)) return -1;
  return win32::DosDateTimeFromFileTime(written);
}

void FileStream::SetDosDateTime(int32_t dosDateTime) {
  FILETIME time{};
  // An invalid DOS date and time leaves the file untouched; otherwise the last-access and
  // last-write times are set, and the creation time is kept.
  if (!win32::FileTimeFromDosDateTime(dosDateTime, time)) return;
  ::SetFileTime(AsHandle(handle_), nullptr, &time, &time);
}

std::string FileStream::DescribeWriteFailure() {
  // When no error was recorded, the message gives the text of ERROR_WRITE_FAULT.
  return "Cannot write file " + fileName_ + ": " +
         win32::ErrorText(lastError_ ? static_cast<DWORD>(lastError_) : static_cast<DWORD>(ERROR_WRITE_FAULT));
}

}  // namespace wux
