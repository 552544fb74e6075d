// The Windows file layer on the system's own file calls: sharing modes,
// 8-bit names through the code page, attributes and file times.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

// Whether a second stream with `second` opens while one with `first` is open.
bool OpensBeside(uint16_t first, uint16_t second) {
  FileStream held("C:\\shared.bin", first);
  try {
    FileStream other("C:\\shared.bin", second);
    return true;
  } catch (const EFOpenError&) {
    return false;
  }
}

TEST(Win32FileStream, SharingModesAreTheSystemsOwn) {
  struct Case {
    uint16_t first, second;
    bool opens;
  };
  const Case cases[] = {
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
      {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
      {fmOpenReadWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, false},
      {fmOpenRead | fmShareCompat, fmOpenRead | fmShareCompat, true},
      {fmOpenWrite | fmShareCompat, fmOpenRead | fmShareDenyNone, false},
  };
  TempHost host;
  host.WriteFile("C:\\shared.bin", "abc");
  for (const Case& c : cases)
    EXPECT_EQ(OpensBeside(c.first, c.second), c.opens) << std::hex << c.first << " then " << c.second;
}

TEST(Win32FileSystem, EightBitNamesGoThroughTheCodePage) {
  TempHost host;
  SetCodePage("1252");
  host.WriteFile("C:\\Caf\xE9\\r\xE9sum\xE9.txt", "x");  // Windows-1252 e-acute
  // The system sees the UTF-16 name, and the host path is its UTF-8 form.
  const std::wstring wide = L"\\Caf\u00e9\\r\u00e9sum\u00e9.txt";
  const std::string hostPath = fs::HostPath("C:\\CAF\xC9\\R\xC9SUM\xC9.TXT");
  EXPECT_NE(
      ::GetFileAttributesW((std::wstring(host.Prefix().begin(), host.Prefix().end()) + L"\\drive_c" + wide).c_str()),
      INVALID_FILE_ATTRIBUTES);
  // The host path is the UTF-8 form of the name as given (the system
  // matches letter case itself).
  const std::string tail = "\\drive_c\\CAF\u00c9\\R\u00c9SUM\u00c9.TXT";
  ASSERT_GT(hostPath.size(), tail.size());
  EXPECT_EQ(hostPath.substr(hostPath.size() - tail.size()), tail);
  const auto found = fs::FindFiles("C:\\Caf\xE9\\*.*", faAnyFile);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2].name, "r\xE9sum\xE9.txt");
  EXPECT_EQ(fs::WindowsPathOf(fs::HostPath("C:\\Caf\xE9")), "C:\\Caf\xE9");
}

TEST(Win32FileSystem, AttributesAreTheFilesOwnBits) {
  TempHost host;
  host.WriteFile("C:\\f.txt", "x");
  ASSERT_TRUE(fs::FileSetAttr("C:\\f.txt", faReadOnly | faHidden));
  const std::wstring wide = [&] {
    const std::string h = host.Host("C:\\f.txt");
    return std::wstring(h.begin(), h.end());
  }();
  EXPECT_EQ(::GetFileAttributesW(wide.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // (Wine marks every file for archiving.)
  EXPECT_EQ(fs::FileGetAttr("C:\\f.txt") & ~faArchive, faReadOnly | faHidden);
  // Refused here even where the system would let its owner through (Wine as root).
  EXPECT_FALSE(fs::DeleteFile("C:\\f.txt"));
  EXPECT_THROW(FileStream("C:\\f.txt", fmCreate), EFCreateError);
  ASSERT_TRUE(fs::FileSetAttr("C:\\f.txt", 0));
  EXPECT_EQ(fs::FileGetAttr("C:\\f.txt") & ~faArchive, 0);
  EXPECT_TRUE(fs::DeleteFile("C:\\f.txt"));
}

TEST(Win32FileSystem, DosTimesGoThroughTheSystemsFileTimes) {
  TempHost host;
  const int32_t stamp = (45 << 25) | (6 << 21) | (15 << 16) | (13 << 11) | (37 << 5) | 21;  // 2025-06-15 13:37:42
  {
    FileStream f("C:\\dated.txt", fmCreate);
    f.SetDosDateTime(stamp);
  }
  const std::string h = host.Host("C:\\dated.txt");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(::GetFileAttributesExW(std::wstring(h.begin(), h.end()).c_str(), GetFileExInfoStandard, &data));
  FILETIME local{};
  WORD date = 0, time = 0;
  ASSERT_TRUE(::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local));
  ASSERT_TRUE(::FileTimeToDosDateTime(&local, &date, &time));
  EXPECT_EQ(static_cast<int32_t>(date) << 16 | time, stamp);
  EXPECT_EQ(fs::FindFiles("C:\\dated.txt", 0).at(0).time, stamp);
  EXPECT_EQ(fs::DosDateTimeFromUnix(0), (1 << 5 | 1) << 16);  // before 1980: the earliest DOS date
}

}  // namespace
}  // namespace wux::test
