// ListArchive, ExpandArchive and the archive test on arbitrary bytes. The
// archive lies in C:\IN; entries expand under C:\OUT with their stored
// sub-folders, names that would leave the folder refused as `wux extract`
// refuses them. No file may land anywhere else, and no entry may claim more
// than a small free space (so a run never writes more than a few MiB); the
// archive test (`wux test`) runs on archives within that bound.

#include <cstdint>
#include <vector>

#include "archive/archive_check.h"
#include "archive/compress.h"
#include "archive/safe_names.h"
#include "fuzz_support.h"

namespace {

constexpr char kArchive[] = "C:\\IN\\A.KP";
constexpr char kOut[] = "C:\\OUT";
constexpr int32_t kFreeSpace = 1 << 20;

class BoundedCompress final : public wux::TCompress {
public:
  int32_t SpaceForFile(const std::string&) const override { return kFreeSpace; }
};

void Configure(wux::TCompress& c) {
  c.Key = 0x2A;  // locked entries of the seeds use this key; others ignore it
  c.MakeDirectories = true;
  c.SetTargetPath(std::string(kOut) + "\\");
  c.OnCheckFile = [](std::string& target, wux::TCProcessMode) {
    // A rooted stored name comes as it is, without the output folder.
    const std::string prefix = std::string(kOut) + "\\";
    if (target.compare(0, prefix.size(), prefix) != 0 || !wux::UnsafeNameReason(target.substr(prefix.size())).empty())
      target.clear();
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wux::fuzz::ResetFolder("C:\\IN");
  wux::fuzz::ResetFolder(kOut);
  wux::fuzz::WriteWholeFile(kArchive, data, size);

  BoundedCompress c;
  Configure(c);
  std::vector<wux::ListedEntry> list;
  try {
    c.ListArchive(kArchive, list);
  } catch (const wux::Exception&) {}
  // Every entry has a header of 25 bytes.
  WUX_FUZZ_CHECK(list.size() <= size / 25);

  try {
    c.ExpandArchive(kArchive, nullptr);
  } catch (const wux::Exception&) {}
  wux::fuzz::CheckFilesOnlyUnder({"C:\\IN", kOut});

  // The archive test has no free-space check: it decodes each entry up to
  // its stated size (bounded by the archive's total), which for sizes of
  // hundreds of MiB is slow rather than wrong. It runs on what expansion
  // would also take.
  for (const wux::ListedEntry& entry : list)
    if (entry.Info.ExpandedSize > kFreeSpace) return 0;
  wux::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  try {
    const wux::ArchiveCheck check = wux::CheckArchiveStream(c, stream);
    WUX_FUZZ_CHECK(check.Entries.size() <= size / 25);
    WUX_FUZZ_CHECK(check.TrailingBytes >= 0 && check.TrailingBytes <= static_cast<int64_t>(size));
  } catch (const wux::Exception&) {}
  return 0;
}
