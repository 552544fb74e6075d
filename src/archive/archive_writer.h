#pragma once
// Writes KPAK archives: the writing side the setup program itself never
// needed, used by `wux pack`, the set writer and the tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codecs/compression_method.h"
#include "platform/stream.h"

namespace wux {

// One file to store. Either SourcePath names a file (its bytes, date and
// attributes are taken from it) or Data holds the bytes with FileDate and
// Attributes given here.
struct ArchiveMember {
  std::string StoredName;
  std::string SourcePath;
  std::string Data;
  int32_t FileDate = 0;
  int16_t Attributes = 0;
  // The method of this entry; the archive's method when not set.
  std::optional<TCompressionMethod> Method;
  // The source file's size as its folder's listing gave it: enough for a
  // progress total. The archive holds the size of what it reads.
  std::optional<int64_t> ListedSize;
};

struct ArchiveWriteOptions {
  TCompressionMethod Method = TCompressionMethod::coLZH5;
  // 0, or a positive key: entries are then locked and scrambled (LockState 2).
  int32_t Key = 0;
  // Called after every piece of input with the bytes of all members read so far.
  std::function<void(int64_t bytesDone)> OnProgress;
  // Threads that compress members at once (1: one after the other, in this
  // thread). The archive's bytes are the same for every value.
  int Jobs = 1;
};

// What an entry ended up as.
struct WrittenEntry {
  std::string StoredName;
  TCompressionMethod Method;
  int32_t ExpandedSize;
  int32_t CompressedSize;
};

// Writes one archive (ArchiveType 1) to `out`, which must be seekable: each
// header is completed once its data is written. Empty files come first so
// that none lies past the point where the reader stops (the sum of the
// expanded sizes). An entry whose compressed form is not smaller than the
// file is stored as it is (coNone) - unless a key is set: a stored entry
// cannot be locked, so with a key every non-empty entry stays compressed.
// Raises Exception for a name that cannot be stored, a file of 2 GB or
// more, or a key below 0; file errors pass through.
std::vector<WrittenEntry> WriteArchive(Stream& out, std::vector<ArchiveMember> members,
                                       const ArchiveWriteOptions& options);

}  // namespace wux
