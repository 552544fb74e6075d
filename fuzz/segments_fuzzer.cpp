// The segment reader on arbitrary sets. Input: one byte giving the number
// of segment files less one (0 to 3, modulo 4), a 16-bit little-endian size
// for each segment but the last, then the bytes of the segments one after
// the other (the last takes the rest). They are written as
// C:\SET\wuxsetup.001 ... and expanded as the setup program expands a set:
// every file under its bare name into C:\OUT, a missing or wrong segment
// cancelled. Nothing may be written outside C:\SET, C:\TMP and C:\OUT, and
// no entry may claim more than a small free space.

#include <algorithm>
#include <cstdint>
#include <string>

#include "archive/safe_names.h"
#include "archive/seg_comp_ez.h"
#include "archive/seg_format.h"
#include "fuzz_support.h"
#include "platform/file_utils.h"

namespace {

constexpr int32_t kFreeSpace = 1 << 20;

class BoundedSegCompEZ final : public wux::TSegCompEZ {
public:
  using TSegCompEZ::TSegCompEZ;
  int32_t SpaceForFile(const std::string&) const override { return kFreeSpace; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int count = 1 + data[0] % 4;
  size_t at = 1;
  size_t sizes[4] = {};
  for (int i = 0; i + 1 < count; ++i) {
    if (at + 2 > size) return 0;
    sizes[i] = data[at] | data[at + 1] << 8;
    at += 2;
  }
  wux::fuzz::ResetFolder("C:\\SET");
  wux::fuzz::ResetFolder("C:\\TMP");
  wux::fuzz::ResetFolder("C:\\OUT");
  for (int i = 0; i < count; ++i) {
    const size_t n = i + 1 < count ? std::min(sizes[i], size - at) : size - at;
    const std::string name = "C:\\SET\\" + wux::SegmentFileName("wuxsetup", "", static_cast<uint16_t>(i + 1));
    wux::fuzz::WriteWholeFile(name, data + at, n);
    at += n;
  }

  wux::fuzz::CancellingUi ui;
  BoundedSegCompEZ seg(ui);
  seg.SegPopUp = false;
  seg.SetSegBaseName("wuxsetup");
  seg.SetSegDir("C:\\SET");
  seg.SetSegTmpDir("C:\\TMP");
  seg.Key = 0x2A;
  seg.OnCheckFile = [](std::string& filepath, wux::TCProcessMode) {
    const std::string name = wux::ExtractFileName(filepath);
    filepath = wux::UnsafeNameReason(name).empty() && name != "." ? "C:\\OUT\\" + name : std::string();
  };
  try {
    seg.SegExpandAll();
  } catch (const wux::Exception&) {}
  wux::fuzz::CheckFilesOnlyUnder({"C:\\SET", "C:\\TMP", "C:\\OUT"});
  return 0;
}
