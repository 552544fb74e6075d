/*
 * Implements FileStream on a POSIX file descriptor, mapping the Windows-style create, access and
 * share bits of its mode onto open flags and flock locks. The Windows path is first resolved to a
 * host path, and a file created here is reported back to the resolver. Reads and writes loop until
 * the count is done, retrying on EINTR. A failed write keeps its errno for DescribeWriteFailure.
 * The descriptor is closed with the object.
 */
#include "platform/file_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/posix/host_files.h"

namespace wux {

FileStream::FileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
  // fmCreate is tested in the high byte of the mode; the access is in the low two bits and the
  // share mode in bits 4 to 7.
  const bool create = (mode & 0xFF00) == fmCreate;
  // Closes any descriptor already opened, because a throw from a constructor runs no destructor
  // and the descriptor would otherwise stay open.
  const auto fail = [&]() -> void {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (create) throw EFCreateError("Cannot create file " + fileName);
    throw EFOpenError("Cannot open file " + fileName);
  };
  const auto resolved = fs::detail::ResolveHostPath(fileName);
  if (!resolved) fail();
  hostName_ = resolved->path;

  const int access = mode & 0x03;
  const int share = mode & 0xF0;
  if (create && resolved->presence == fs::detail::Presence::Missing) {
    // A name the lookup did not find is made new: nothing to check or empty
    // (a file that appeared meanwhile is taken below like any other).
    fd_ = ::open(hostName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) fail();
    created_ = fd_ >= 0;
  }
  bool emptyIt = false;  // an existing regular file that fmCreate replaces
  if (!created_) {
    int flags = O_CLOEXEC;
    if (create) {
      // As on Windows, a read-only file cannot be replaced.
      struct stat existing;
      // A folder, or a file with no write bit for anyone, is refused. If stat fails, the open
      // below decides.
      if (::stat(hostName_.c_str(), &existing) == 0 &&
          (S_ISDIR(existing.st_mode) || (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
        fail();
      flags |= O_RDWR | O_CREAT;
    } else {
      flags |= access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    }
    fd_ = ::open(hostName_.c_str(), flags, 0666);
    if (fd_ < 0) fail();
    struct stat st;
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) fail();
    // Only a regular file is truncated; a device or pipe opened with fmCreate is not.
    emptyIt = create && S_ISREG(st.st_mode);
  }
  if (create) fs::detail::NoteCreated(hostName_, fs::detail::Presence::File);

  int lock = 0;
  // fmCreate and exclusive sharing take an exclusive lock, and so does compatibility mode unless
  // the file is opened for reading only. Deny-write and read-only compatibility take a shared
  // lock; other share modes take none.
  if (create || share == fmShareExclusive || (share == fmShareCompat && access != fmOpenRead))
    lock = LOCK_EX;
  else if (share == fmShareDenyWrite || share == fmShareCompat)
    lock = LOCK_SH;
  // LOCK_NB makes a file locked by another stream fail at once, as a sharing conflict, instead of
  // waiting.
  if (lock && ::flock(fd_, lock | LOCK_NB) != 0) fail();
  // Truncation happens only once the lock is held, so a file that another stream has locked is not
  // emptied under it.
  if (emptyIt && ::ftruncate(fd_, 0) != 0) fail();
}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int32_t FileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError("Cannot read file " + fileName_ + ": " + std::strerror(errno));
    // Zero means end of file, and the count read so far, possibly short, is returned.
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
    const ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns zero bytes is recorded as a full disk (ENOSPC).
      lastError_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t FileStream::ReadAt(int64_t position, void* buffer, int32_t count) const {
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out + done, static_cast<size_t>(count - done), static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError("Cannot read file " + fileName_ + ": " + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

int64_t FileStream::CopyInKernel(FileStream& source, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    // Null offsets make copy_file_range advance both descriptors' own positions, so both streams
    // continue after the copied bytes.
    const ssize_t n = ::copy_file_range(source.fd_, nullptr, fd_, nullptr, static_cast<size_t>(count - done), 0);
    if (n < 0 && errno == EINTR) continue;
    // An end, a host or file system that cannot copy these two files, or
    // an error: the caller goes on through a buffer, which tells them apart.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int32_t FileStream::GetDosDateTime() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return fs::DosDateTimeFromUnix(static_cast<int64_t>(st.st_mtime));
}

void FileStream::SetDosDateTime(int32_t dosDateTime) {
  const int64_t t = fs::UnixFromDosDateTime(dosDateTime);
  // A date/time that UnixFromDosDateTime returns as negative leaves the file's times unchanged.
  if (t < 0) return;
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(t);
  times[0].tv_nsec = 0;
  // Access time and modification time are both set to the same whole second.
  times[1] = times[0];
  ::futimens(fd_, times);
}

void FileStream::SetAttributes(int32_t attr) {
  // Every file a stream makes gets the same mode (0666 less the umask): it is
  // asked of the first one only.
  static std::atomic<int> newFileMode{-1};
  struct stat st {};
  // A later stream that created its file uses the remembered mode without calling fstat. The first
  // created file, and any file opened rather than created, is queried with fstat.
  if (const int known = newFileMode.load(); created_ && known >= 0) {
    st.st_mode = static_cast<mode_t>(S_IFREG | known);
  } else {
    if (::fstat(fd_, &st) != 0) return;
    if (created_) newFileMode = static_cast<int>(st.st_mode & 07777);
  }
  fs::detail::SetHostAttributes(fd_, hostName_, st, attr, created_);
}

std::string FileStream::DescribeWriteFailure() {
  // With no recorded errno, the message uses EIO.
  return "Cannot write file " + fileName_ + ": " + std::strerror(lastError_ ? lastError_ : EIO);
}

}  // namespace wux
