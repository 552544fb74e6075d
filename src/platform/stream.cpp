/*
 * Gives Stream its generic helpers, built only on the virtual Read, Write, Seek and Position, and
 * implements MemoryStream over a growable byte vector. Size seeks to the end and back, ReadBuffer
 * and WriteBuffer turn short transfers into exceptions, and CopyFrom moves data in bounded pieces
 * through those two.
 */
#include "platform/stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/exceptions.h"

namespace wux {

int64_t Stream::Size() {
  const int64_t here = Position();
  const int64_t end = Seek(0, SeekOrigin::End);
  // The position is put back, so asking for the size does not disturb the next read or write.
  Seek(here, SeekOrigin::Begin);
  return end;
}

void Stream::ReadBuffer(void* buffer, int32_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void Stream::WriteBuffer(const void* buffer, int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(DescribeWriteFailure());
}

int64_t Stream::CopyFrom(Stream& source, int64_t count) {
  // A count of zero means the whole source from its start: the source is rewound and its full size
  // copied.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Large pieces: a file stream reads and writes each piece with one call.
  constexpr int64_t kChunk = 256 * 1024;
  // The buffer is no larger than the copy needs: 600 KiB moves as 256, 256 and 88 KiB through one
  // 256 KiB buffer, while 10 bytes use a 10-byte buffer.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(count, 0, kChunk)));
  int64_t left = count;
  while (left > 0) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, kChunk));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

int32_t MemoryStream::Read(void* buffer, int32_t count) {
  // Reading at or past the end returns 0 rather than failing; ReadBuffer turns that into
  // EReadError.
  if (count <= 0 || position_ >= Size()) return 0;
  const int64_t n = std::min<int64_t>(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return static_cast<int32_t>(n);
}

int32_t MemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Writing at the end appends; writing inside copies over, and writing after a seek past the end
  // first grows the vector, zero-filling the gap.
  if (static_cast<size_t>(position_) == data_.size()) {
    data_.insert(data_.end(), bytes, bytes + count);  // appended, not zeroed first
  } else {
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + position_, bytes, static_cast<size_t>(count));
  }
  position_ = static_cast<int64_t>(end);
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = position_;
  if (origin == SeekOrigin::End) base = Size();
  // A seek before the start stops at zero; one past the end is allowed and only grows the data on
  // the next Write.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

}  // namespace wux
