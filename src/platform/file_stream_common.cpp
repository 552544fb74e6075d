#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file_stream.h"

namespace wux {

int64_t FileStream::CopyFromFile(FileStream& source, int64_t count) {
  int64_t done = count > 0 ? CopyInKernel(source, count) : 0;
  if (done == count) return done;
  // What the host could not copy, or the rest after it stopped (which the
  // reads and writes here then tell apart: an end, or a side that failed).
  constexpr int64_t kPiece = 256 * 1024;
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count - done, kPiece)));
  while (done < count) {
    const int32_t n = source.Read(buffer.data(), static_cast<int32_t>(std::min(count - done, kPiece)));
    if (n == 0) break;
    WriteBuffer(buffer.data(), n);
    done += n;
  }
  return done;
}

FileReader::FileReader(FileStream& file, int32_t bufferSize)
    : file_(file), buffer_(static_cast<size_t>(bufferSize)), size_(file.Size()) {}

int32_t FileReader::Read(void* buffer, int32_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const int64_t inBuffer = position_ - bufferStart_;
    if (inBuffer >= 0 && inBuffer < filled_) {
      const auto n = static_cast<int32_t>(std::min<int64_t>(count - done, filled_ - inBuffer));
      std::memcpy(out + done, buffer_.data() + inBuffer, static_cast<size_t>(n));
      done += n;
      position_ += n;
      continue;
    }
    // A piece as large as the buffer goes past it.
    if (count - done >= static_cast<int32_t>(buffer_.size())) {
      const int32_t n = file_.ReadAt(position_, out + done, count - done);
      done += n;
      position_ += n;
      break;
    }
    bufferStart_ = position_;
    filled_ = file_.ReadAt(position_, buffer_.data(), static_cast<int32_t>(buffer_.size()));
    if (filled_ == 0) break;
  }
  return done;
}

int64_t FileReader::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position_ : size_;
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

}  // namespace wux
