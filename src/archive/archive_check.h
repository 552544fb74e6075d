#pragma once
// Tests an archive the way the reader expands it, without writing files:
// every entry the reader would expand is decoded and its checksum tested
// (stored entries too, which the reader itself never tests), each decoder
// must end on the last byte of its entry's data (see EntryDataProblem),
// and entries that lie past the reader's stop (the running total of
// expanded sizes reaching TotalSize) are reported, since they would never be
// expanded.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/compress.h"
#include "platform/stream.h"

namespace wux {

struct EntryCheck {
  ListedEntry Entry;
  bool PastStop = false;  // the reader never reaches this entry
  std::string Error;      // empty when the entry expanded and tested good
};

struct ArchiveCheck {
  std::vector<EntryCheck> Entries;
  int64_t TrailingBytes = 0;  // bytes after the last whole entry
  bool Ok() const;
};

// Reads the archive from the stream's position with the component's Key
// and events (OnExpand for custom entries, OnShowProgress). Header errors
// pass as exceptions; entry errors are recorded and the test goes on.
// onEntry, when given, is called before each entry is tested.
using CheckProgress = std::function<void(const ListedEntry& entry)>;
ArchiveCheck CheckArchiveStream(TCompress& compress, Stream& stream, const CheckProgress& onEntry = {});
ArchiveCheck CheckArchiveFile(TCompress& compress, const std::string& path, const CheckProgress& onEntry = {});

}  // namespace wux
