#pragma once
// Decoding the entries of an archive file ahead of their turn on a pool of
// threads, while the thread that expands the archive takes them in order
// and does everything else itself: files, progress, questions, errors.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/ordered_work_pool.h"
#include "codecs/codec_driver.h"
#include "platform/file_stream.h"

namespace wux {

// An entry to decode ahead: where its data starts, and its header.
struct AheadEntry {
  int64_t dataStart = 0;
  TEntryHeader header;
};

// What a worker made of one entry: the bytes its target would receive, the
// progress reports the decoder made on the way (each as it reached the
// hook, with the bytes the target had received by then), and the error that
// ended it, if one did.
struct DecodedEntry {
  struct Report {
    int32_t percent;
    int64_t written;
  };
  std::vector<uint8_t> bytes;
  std::vector<Report> progress;
  StreamUse use;  // how the decoder used the entry's data
  std::exception_ptr error;
  bool unread = false;  // its data could not be read ahead: it is decoded in turn instead
};

class AheadDecoder {
public:
  // Decodes one entry's data from source into dest, calling progress as the
  // expansion of the entry would call OnShowProgress;
  // use receives how the decoder used the data.
  using Decode = std::function<void(Stream& dest, Stream& source, const TEntryHeader& header,
                                    const TShowProgressEvent& progress, StreamUse* use)>;

  // Entries that expand to at most this many bytes are decoded ahead; the
  // decoded entries waiting to be taken, or in the making, hold at most
  // kBudget bytes of data in and out (and at least one batch).
  static constexpr int32_t kLargestEntry = 1 << 20;
  static constexpr int64_t kBudget = 4 << 20;

  // entries: in archive order; threads: decoding threads besides the caller.
  AheadDecoder(const FileStream& file, std::vector<AheadEntry> entries, int threads, Decode decode);
  AheadDecoder(const AheadDecoder&) = delete;
  AheadDecoder& operator=(const AheadDecoder&) = delete;

  // The decoded entry whose data starts at dataStart (waiting for it), or
  // nullptr for an entry that is not decoded ahead. Entries are asked for in
  // archive order; those never asked for are dropped. The entry stays valid
  // until the next call.
  const DecodedEntry* Take(int64_t dataStart);

private:
  using Batch = std::vector<DecodedEntry>;
  Batch Run(size_t batch) const;

  const FileStream& file_;
  const std::vector<AheadEntry> entries_;
  const Decode decode_;
  std::vector<size_t> batchStart_;  // the first entry of each batch, and then the number of entries
  size_t next_ = 0;                 // the next entry that may be asked for
  size_t taken_ = 0;                // batches taken from the pool
  Batch current_;                   // the last batch taken
  std::unique_ptr<OrderedWorkPool<Batch>> pool_;
};

}  // namespace wux
