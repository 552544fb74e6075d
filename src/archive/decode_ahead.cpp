#include "archive/decode_ahead.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace wux {
namespace {

// Entries go to the workers in batches of a few, so that small files do not
// cost a hand-over each.
constexpr int64_t kBatchBytes = 256 << 10;
constexpr size_t kBatchEntries = 64;

int64_t Weight(const TEntryHeader& h) { return int64_t{h.CompressedSize} + h.ExpandedSize; }

// What may lie between the data of two entries of a batch that is read at
// once (the next entry's header).
constexpr int64_t kMostBetweenEntries = 4 << 10;

// The compressed data of a batch's entries in one read, where they follow
// each other closely: small files would otherwise cost a read each. Empty
// when they do not, or when the read comes up short (each entry is then
// read by itself, which tells which ones cannot be).
std::vector<uint8_t> ReadSpan(const FileStream& file, const AheadEntry* first, const AheadEntry* end) {
  if (end - first < 2) return {};
  int64_t spanEnd = first->dataStart;
  for (const AheadEntry* e = first; e != end; ++e) {
    if (e->header.CompressedSize < 0 || e->dataStart < spanEnd || e->dataStart - spanEnd > kMostBetweenEntries)
      return {};
    spanEnd = e->dataStart + e->header.CompressedSize;
  }
  const int64_t size = spanEnd - first->dataStart;
  if (size > kBatchBytes + static_cast<int64_t>(kBatchEntries) * kMostBetweenEntries) return {};
  std::vector<uint8_t> span(static_cast<size_t>(size));
  try {
    if (file.ReadAt(first->dataStart, span.data(), static_cast<int32_t>(size)) == size) return span;
  } catch (const std::exception&) {}
  return {};
}

}  // namespace

AheadDecoder::AheadDecoder(const FileStream& file, std::vector<AheadEntry> entries, int threads, Decode decode)
    : file_(file), entries_(std::move(entries)), decode_(std::move(decode)) {
  int64_t bytes = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (batchStart_.empty() || bytes >= kBatchBytes || i - batchStart_.back() >= kBatchEntries) {
      batchStart_.push_back(i);
      bytes = 0;
    }
    bytes += Weight(entries_[i].header);
  }
  const size_t batches = batchStart_.size();
  batchStart_.push_back(entries_.size());
  if (batches == 0) return;
  std::vector<size_t> jobs(batches);
  std::iota(jobs.begin(), jobs.end(), size_t{0});
  const auto weight = [this](size_t batch) {
    int64_t w = 0;
    for (size_t i = batchStart_[batch]; i < batchStart_[batch + 1]; ++i) w += Weight(entries_[i].header);
    return w;
  };
  pool_ = std::make_unique<OrderedWorkPool<Batch>>(std::move(jobs), weight, kBudget, threads,
                                                   [this](size_t batch) { return Run(batch); });
}

AheadDecoder::Batch AheadDecoder::Run(size_t batch) const {
  Batch out;
  const AheadEntry* const first = entries_.data() + batchStart_[batch];
  // The decoder reads no further than an entry's compressed size, so the
  // entries of a span are decoded from it where they lie.
  MemoryStream span(ReadSpan(file_, first, entries_.data() + batchStart_[batch + 1]));
  for (size_t i = batchStart_[batch]; i < batchStart_[batch + 1]; ++i) {
    const AheadEntry& entry = entries_[i];
    DecodedEntry& decoded = out.emplace_back();
    std::optional<MemoryStream> own;  // an entry read by itself
    if (span.Size() > 0) {
      span.SetPosition(entry.dataStart - first->dataStart);
    } else {
      std::vector<uint8_t> data(static_cast<size_t>(entry.header.CompressedSize));
      try {
        if (file_.ReadAt(entry.dataStart, data.data(), entry.header.CompressedSize) != entry.header.CompressedSize) {
          decoded.unread = true;
          continue;
        }
      } catch (const std::exception&) {
        decoded.unread = true;
        continue;
      }
      own.emplace(std::move(data));
    }
    // The entry's stated size, at most 1 MiB here: the output grows in place.
    MemoryStream dest;
    dest.Reserve(static_cast<size_t>(std::max(entry.header.ExpandedSize, 0)));
    try {
      decode_(
          dest, own ? *own : span, entry.header,
          [&decoded, &dest](int32_t& percent) {
            decoded.progress.push_back({percent, dest.Size()});
          },
          &decoded.use);
    } catch (...) {
      decoded.error = std::current_exception();
    }
    decoded.bytes = dest.TakeData();
  }
  return out;
}

const DecodedEntry* AheadDecoder::Take(int64_t dataStart) {
  while (next_ < entries_.size() && entries_[next_].dataStart < dataStart) ++next_;
  if (next_ == entries_.size() || entries_[next_].dataStart != dataStart) return nullptr;
  const size_t index = next_++;
  // The batch that holds it, and any skipped before it, leave the pool in turn.
  while (taken_ == 0 || batchStart_[taken_] <= index) current_ = pool_->Take(taken_++);
  return &current_[index - batchStart_[taken_ - 1]];
}

}  // namespace wux
