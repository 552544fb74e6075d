#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

// Both an existing folder given without a trailing backslash and the bare drive root receive the
// file under the source's own name.
TEST(CopyFileToFolder, PlacesTheFileInsideAFolderDestination) {
  TempHost host;
  host.WriteFile("C:\\src\\demo.exe", "program");
  fs::ForceDirectories("C:\\Demo");
  CopyFileToFolder("C:\\src\\demo.exe", "C:\\Demo");
  EXPECT_EQ(host.ReadFile("C:\\Demo\\demo.exe"), "program");
  CopyFileToFolder("C:\\src\\demo.exe", "C:\\");
  EXPECT_EQ(host.ReadFile("C:\\demo.exe"), "program");
  // A destination that does not exist counts as a folder too.
  try {
    // C:\Missing does not exist, yet the copy aims at C:\Missing\demo.exe rather than creating a
    // file named Missing, so the create fails there.
    CopyFileToFolder("C:\\src\\demo.exe", "C:\\Missing");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_STREQ(e.what(), "Cannot create file C:\\Missing\\demo.exe");
  }
}

TEST(CopyFileToFolder, OverwritesAnExistingFileDestinationInPlace) {
  TempHost host;
  host.WriteFile("C:\\a.txt", "new");
  host.WriteFile("C:\\b.dat", "old contents");
  // b.dat is an existing file, so it is replaced rather than treated as a folder; the 3-byte
  // result shows none of the old 12 bytes remain.
  CopyFileToFolder("C:\\a.txt", "C:\\b.dat");
  EXPECT_EQ(host.ReadFile("C:\\b.dat"), "new");
}

TEST(CopyFileToFolder, CopiesEverySizeAroundTheBufferExactly) {
  TempHost host;
  fs::ForceDirectories("C:\\out");
  // Sizes 0, 1, one under, at and one over 8192, and three times 8192 cover empty input and the
  // edges of a buffered copy; mixing size into each byte makes leftover output from an earlier
  // round fail the comparison.
  for (size_t size : {size_t{0}, size_t{1}, size_t{8191}, size_t{8192}, size_t{8193}, size_t{3 * 8192}}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + size);
    host.WriteFile("C:\\in.bin", data);
    CopyFileToFolder("C:\\in.bin", "C:\\out\\");
    EXPECT_EQ(host.ReadFile("C:\\out\\in.bin"), data) << size;
  }
}

// The message carries the Windows path of the source, not its host path.
TEST(CopyFileToFolder, NamesTheSourceItCannotOpen) {
  TempHost host;
  try {
    CopyFileToFolder("C:\\nothing.txt", "C:\\");
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file C:\\nothing.txt");
  }
}

#ifndef _WIN32  // needs /dev/full
TEST(CopyFileToFolder, AFullDiskIsAnErrorAndLeavesNoShortFile) {
  TempHost host;
  // Writes to /dev/full fail with no space left, so linking the destination to it makes the copy
  // fail part way through.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
  host.WriteFile("C:\\big.bin", std::string(20000, 'x'));
  ASSERT_EQ(::symlink("/dev/full", host.Host("C:\\full.bin").c_str()), 0);
  try {
    CopyFileToFolder("C:\\big.bin", "C:\\full.bin");
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("C:\\full.bin"), std::string::npos) << e.what();
  }
  // -1 means nothing remains under the destination name, not even the link to /dev/full.
  EXPECT_EQ(fs::FileGetAttr("C:\\full.bin"), -1);
}
#endif

TEST(PathHasAttributes, AMissingPathHasEveryBit) {
  TempHost host;
  host.WriteFile("C:\\f", "x");
  EXPECT_TRUE(PathHasAttributes("C:\\", faDirectory));
  EXPECT_FALSE(PathHasAttributes("C:\\f", faDirectory));
  // A missing path answers true here, as if it had every attribute bit.
  EXPECT_TRUE(PathHasAttributes("C:\\missing", faDirectory));
}

TEST(CutField, CutsAtTheFirstSeparator) {
  const struct {
    const char* s;
    const char* field;
    const char* rest;
  } cases[] = {
      {"a~b~c", "a", "b~c"}, {"~abc", "", "abc"}, {"abc", "abc", "abc"}, {"", "", ""}, {"abc~", "abc", ""},
  };
  // Without a separator the whole text goes to field and s stays as it was; field is always
  // overwritten, even with an empty string.
  for (const auto& c : cases) {
    std::string s = c.s;
    std::string field = "old";
    CutField(s, '~', field);
    EXPECT_EQ(field, c.field) << c.s;
    EXPECT_EQ(s, c.rest) << c.s;
  }
}

TEST(WindowsFolder, ReturnsLongFoldersWhole) {
  TempHost host;
  EXPECT_EQ(WindowsFolder(), "C:\\WINDOWS");
  const std::string deep = "C:\\" + std::string(150, 'w');
  // Setting windowsDir directly to a 153-character path checks that WindowsFolder returns it uncut
  // and that PrepareHostFolders creates Temp under the folder now set.
  Host().windowsDir = deep;
  EXPECT_EQ(WindowsFolder(), deep);
  PrepareHostFolders();
  EXPECT_TRUE(fs::DirectoryExists(deep + "\\Temp"));
}

// A colon also ends the folder part, so the drive-relative A:demo.exe yields demo.exe; adding a
// backslash to a root that already has one leaves it alone.
TEST(PathPieces, SplitAtTheLastBackslashOrColon) {
  EXPECT_EQ(ExtractFileName("D:\\Work\\demo.exe"), "demo.exe");
  EXPECT_EQ(ExtractFileName("A:demo.exe"), "demo.exe");
  EXPECT_EQ(ExtractFileName("demo.exe"), "demo.exe");
  EXPECT_EQ(ExtractFilePath("D:\\Work\\demo.exe"), "D:\\Work\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\x"), "C:\\x\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\"), "C:\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\x\\"), "C:\\x");
}

}  // namespace
}  // namespace wux::test
