#pragma once
// Byte streams: the abstract stream the codecs and the archive container read
// and write, an in-memory stream, and the size/position helpers they share.

#include <cstdint>
#include <string>
#include <vector>

namespace wux {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
  virtual ~Stream() = default;
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Reads up to count bytes; returns how many arrived (0 at the end).
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Writes up to count bytes; returns how many were stored.
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // Moves the position; returns the new position from the start.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }
  virtual int64_t Size();

  // Reads exactly count bytes or raises EReadError.
  void ReadBuffer(void* buffer, int32_t count);
  // Writes exactly count bytes or raises EWriteError (DescribeWriteFailure).
  void WriteBuffer(const void* buffer, int32_t count);
  // Copies count bytes from source at its position (all of it when count is 0).
  int64_t CopyFrom(Stream& source, int64_t count);

protected:
  // Message of the EWriteError raised when a write stores fewer bytes than
  // asked; file streams name their file and the reason.
  virtual std::string DescribeWriteFailure() { return "Stream write error"; }
};

class MemoryStream final : public Stream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }

  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t> TakeData() {
    position_ = 0;
    return std::move(data_);
  }
  void Clear() {
    data_.clear();
    position_ = 0;
  }
  // Room for `bytes` in all, so that writes up to there move nothing.
  void Reserve(size_t bytes) { data_.reserve(bytes); }

private:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
};

}  // namespace wux
