#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/host.h"
#include "platform/shell_folders.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"

namespace wux::test {
namespace {

TEST(ExpandFileName, ResolvesAgainstTheCurrentFolderAndDrive) {
  TempHost host;
  fs::ForceDirectories("C:\\Setup\\Disk1");
  ASSERT_TRUE(fs::SetCurrentDir("C:\\Setup\\Disk1"));
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a.txt", "C:\\Setup\\Disk1\\a.txt"},
      {"..\\a.txt", "C:\\Setup\\a.txt"},
      {"\\a.txt", "C:\\a.txt"},
      {"c:/x//y/./z", "C:\\x\\y\\z"},
      {"C:\\..\\..\\etc\\passwd", "C:\\etc\\passwd"},
      {"C:sub", "C:\\Setup\\Disk1\\sub"},
      {"D:sub", "D:\\sub"},
      {"C:\\Demo\\", "C:\\Demo\\"},
      {"", "C:\\Setup\\Disk1"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::ExpandFileName(c.in), c.out) << c.in;
}

#ifndef _WIN32  // host paths of the Linux drive map
TEST(HostPath, MatchesExistingComponentsWithoutRegardToCase) {
  TempHost host;
  host.WriteFile("C:\\Program Files\\Demo\\ReadMe.TXT", "x");
  EXPECT_EQ(fs::HostPath("c:\\PROGRAM FILES\\demo\\README.txt"),
            host.Prefix() + "/drive_c/Program Files/Demo/ReadMe.TXT");
  // Components that do not exist keep the letter case they are given.
  EXPECT_EQ(fs::HostPath("C:\\program files\\New\\File.Txt"), host.Prefix() + "/drive_c/Program Files/New/File.Txt");
  EXPECT_TRUE(fs::FileExists("C:\\PROGRAM FILES\\DEMO\\README.TXT"));
  EXPECT_FALSE(fs::TryHostPath("Q:\\x").has_value());
  EXPECT_THROW(fs::HostPath("Q:\\x"), EPathError);
}
#endif

#ifndef _WIN32
// Inside a listing scope its folder is read once: names this process creates
// there are found without regard to case, a removed one is gone, and names
// that appeared from elsewhere are seen again once the scope ends; other
// folders are not kept.
TEST(HostPath, ListingScopeKeepsFoldersInStepWithThisProcess) {
  TempHost host;
  const std::string d = host.Prefix() + "/drive_c/D/";
  ASSERT_TRUE(fs::ForceDirectories("C:\\D"));
  {
    const fs::FolderListingScope scope("C:\\d");
    EXPECT_EQ(fs::HostPath("C:\\D\\ALPHA.TXT"), d + "ALPHA.TXT");  // reads D
    { FileStream created("C:\\D\\Alpha.txt", fmCreate); }
    EXPECT_EQ(fs::HostPath("C:\\d\\ALPHA.TXT"), d + "Alpha.txt");
    ASSERT_TRUE(fs::ForceDirectories("C:\\D\\Sub"));
    { FileStream created("C:\\D\\SUB\\x.bin", fmCreate); }
    EXPECT_TRUE(fs::FileExists("C:\\D\\Sub\\X.BIN"));
    ASSERT_TRUE(fs::DeleteFile("C:\\D\\ALPHA.TXT"));
    EXPECT_FALSE(fs::FileExists("C:\\D\\alpha.txt"));
    { FileStream created("C:\\D\\ALPHA.TXT", fmCreate); }
    EXPECT_EQ(fs::HostPath("C:\\D\\alpha.txt"), d + "ALPHA.TXT");
    host.WriteFile("C:\\D\\Beta.txt", "from elsewhere");
    // Folders outside the scope's folder are read afresh every time.
    EXPECT_FALSE(fs::DirectoryExists("C:\\OTHER"));
    host.WriteFile("C:\\Other\\Gamma.txt", "outside the scope's folder");
    EXPECT_EQ(fs::HostPath("C:\\OTHER\\gamma.TXT"), host.Prefix() + "/drive_c/Other/Gamma.txt");
  }
  EXPECT_EQ(fs::HostPath("C:\\D\\BETA.TXT"), d + "Beta.txt");
}

TEST(HostPath, ConvertsNamesThroughTheCodePage) {
  TempHost host;
  host.WriteFile("C:\\Caf\xE9\\r\xE9sum\xE9.txt", "x");  // Windows-1252 e-acute
  EXPECT_EQ(fs::HostPath("C:\\CAF\xC9\\R\xC9SUM\xC9.TXT"), host.Prefix() + "/drive_c/Caf\u00e9/r\u00e9sum\u00e9.txt");
  const auto found = fs::FindFiles("C:\\Caf\xE9\\*.*", faAnyFile);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2].name, "r\xE9sum\xE9.txt");
}
#endif

#ifndef _WIN32
// Host names the code page cannot hold read as "?" there; such a name is
// never found by a Windows name, and the second byte of a two-byte
// character is not upper-cased on its own: neither "??.txt" nor the bytes
// 83 61 (ヂ.txt in code page 932) reach a user's file. Both ways of looking
// a name up are tried: reading the folder for each lookup, and a listing
// scope.
TEST(HostPath, NamesTheCodePageCannotHoldMatchNothing) {
  TempHost host;
  const std::string d = host.Prefix() + "/drive_c/D/";
  ASSERT_TRUE(fs::ForceDirectories("C:\\D"));
  for (const char* name : {"\u65e5\u8a18.txt", "\u0414\u043d\u0435\u0432\u043d\u0438\u043a.txt", "\u30a2.txt"})
    WriteHostFile(d + name, "the user's");
  const struct {
    const char* page;
    const char* name;
    const char* found;  // the host name, or nothing
  } cases[] = {
      {"1252", "??.txt", nullptr},
      {"1252", "???????.TXT", nullptr},
      {"1251", "\xc4\xcd\xc5\xc2\xcd\xc8\xca.TXT", "\u0414\u043d\u0435\u0432\u043d\u0438\u043a.txt"},
      {"1251", "??.txt", nullptr},
      {"932", "\x83\x61.txt", nullptr},
      {"932", "\x83\x41.TXT", "\u30a2.txt"},
      {"932", "\x93\xfa\x8b\x4c.Txt", "\u65e5\u8a18.txt"},
      {"932", "???????.txt", nullptr},
  };
  for (const bool scoped : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.page) + " " + c.name + (scoped ? " in a listing scope" : ""));
      SetCodePage(c.page);
      std::optional<fs::FolderListingScope> scope;
      if (scoped) scope.emplace("C:\\D");
      const std::string path = std::string("C:\\D\\") + c.name;
      EXPECT_EQ(fs::FileExists(path), c.found != nullptr);
      EXPECT_EQ(fs::HostPath(path), d + (c.found ? c.found : AnsiToUtf8(c.name)));
      bool listed = false;
      for (const SearchRec& rec : fs::FindFiles("C:\\D\\*.*", faAnyFile)) {
        listed = listed || (rec.exact && AnsiSameText(rec.name, c.name));
        EXPECT_EQ(rec.exact, rec.name.find('?') == std::string::npos) << rec.name;
      }
      EXPECT_EQ(listed, c.found != nullptr);
    }
  }
  SetCodePage("1252");
}

TEST(WindowsPathOf, ExpressesHostPathsThroughTheDriveMap) {
  TempHost host;
  EXPECT_EQ(fs::WindowsPathOf(host.Prefix() + "/drive_c/Setup/x"), "C:\\Setup\\x");
  EXPECT_EQ(fs::WindowsPathOf(host.Prefix() + "/drive_c"), "C:\\");
  EXPECT_EQ(fs::WindowsPathOf("/usr/share"), "Z:\\usr\\share");
}

// A host folder whose name the code page cannot hold (or that holds a
// colon) cannot be spelled in a Windows path: it becomes a drive of its
// own, the same one each time, and the files below it are reached there.
TEST(WindowsPathOf, FoldersTheCodePageCannotNameGetADriveOfTheirOwn) {
  TempHost host;
  const std::string sets = host.Prefix() + "/drive_c/\u041d\u0430\u0431\u043e\u0440\u044b";
  const std::string set = fs::WindowsPathOf(sets + "/set");
  EXPECT_EQ(set, "Y:\\set");
  EXPECT_EQ(fs::WindowsPathOf(sets + "/set/wuxsetup.001"), "Y:\\set\\wuxsetup.001");
  EXPECT_EQ(fs::HostPath("Y:\\set\\wuxsetup.001"), sets + "/set/wuxsetup.001");
  EXPECT_EQ(fs::WindowsPathOf(sets + "/\u00c4rger/a:b/x"), "X:\\x");
  EXPECT_EQ(fs::HostPath("X:\\x"), sets + "/\u00c4rger/a:b/x");
  EXPECT_EQ(fs::WindowsPathOf(sets + "/\u00c4rger"), "Y:\\\xC4rger");
  EXPECT_EQ(fs::DriveProblem("Y:\\set"), "");
  EXPECT_TRUE(fs::ForceDirectories("Y:\\set"));
  host.WriteFile("C:\\\xC4rger.txt", "");  // the other drives are as they were
  EXPECT_TRUE(fs::FileExists("C:\\\xC4rger.txt"));
  EXPECT_EQ(fs::WindowsPathOf(sets + "/set"), "Y:\\set") << "the folder made, the drive kept";
}
#endif

TEST(FileSystem, FoldersAreCreatedWithTheirParentsAndRemovedWhenEmpty) {
  TempHost host;
  EXPECT_THROW(fs::ForceDirectories(""), EInOutError);
  EXPECT_TRUE(fs::ForceDirectories("C:\\a\\b\\c\\"));
  EXPECT_TRUE(fs::DirectoryExists("C:\\A\\B\\C"));
  EXPECT_FALSE(fs::RemoveDir("C:\\a\\b"));
  EXPECT_TRUE(fs::RemoveDir("C:\\a\\b\\c"));
  EXPECT_FALSE(fs::ForceDirectories("Q:\\x"));
  host.WriteFile("C:\\file", "x");
  EXPECT_FALSE(fs::ForceDirectories("C:\\file\\sub"));
}

// Paths past 260 characters are made, found and compared like short ones;
// their host paths are plain paths (Windows is handed its long form).
TEST(FileSystem, PathsPastTheClassicLimitWorkLikeShortOnes) {
  TempHost host;
  std::string folder = "C:\\Ein Ordner";
  for (int i = 0; i < 10; ++i) folder += "\\Ordner Nummer " + std::to_string(i) + " mit langem Namen";
  ASSERT_GT(folder.size(), 300u);
  const std::string file = folder + "\\Data\\words.txt";
  ASSERT_TRUE(fs::ForceDirectories(folder + "\\Data"));
  host.WriteFile(file, "x");
  EXPECT_TRUE(fs::FileExists(file));
  EXPECT_EQ(fs::HostPath(file).find('?'), std::string::npos) << fs::HostPath(file);
  EXPECT_EQ(fs::DeleteFileBelow(folder + "\\Help", file), fs::Removal::PassesLink);
  std::string text;
  EXPECT_TRUE(fs::ReadSmallFile(file, 10, text));
  EXPECT_EQ(text, "x");
  EXPECT_EQ(fs::FilesInTree(folder, 10), std::vector<std::string>{file});
  EXPECT_EQ(fs::FindInTree("C:\\Ein Ordner", "WORDS.TXT", 20), std::vector<std::string>{file});
  EXPECT_EQ(fs::DeleteFileBelow(folder, file), fs::Removal::Removed);
  EXPECT_FALSE(fs::FileExists(file));
  EXPECT_EQ(fs::RemoveDirBelow(folder, folder + "\\Data"), fs::Removal::Removed);
}

TEST(FileSystem, AttributesMapReadOnlyToTheWriteBit) {
  TempHost host;
  host.WriteFile("C:\\f.txt", "x");
  EXPECT_EQ(fs::FileGetAttr("C:\\nothing"), -1);
  EXPECT_EQ(fs::FileGetAttr("C:\\") & faDirectory, faDirectory);
  ASSERT_TRUE(fs::FileSetAttr("C:\\f.txt", faReadOnly | faArchive));
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(::stat(host.Host("C:\\f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
#endif
  EXPECT_TRUE(fs::FileGetAttr("C:\\f.txt") & faReadOnly);
  // As on Windows, a read-only file is neither deleted nor replaced.
  EXPECT_FALSE(fs::DeleteFile("C:\\f.txt"));
  EXPECT_THROW(FileStream("C:\\f.txt", fmCreate), EFCreateError);
  ASSERT_TRUE(fs::FileSetAttr("C:\\f.txt", faArchive));
  EXPECT_FALSE(fs::FileGetAttr("C:\\f.txt") & faReadOnly);
  EXPECT_TRUE(fs::DeleteFile("C:\\f.txt"));
}

// Emptying a folder in one pass takes what DeleteFile would take, and the
// lookups after it see the folder as it is.
TEST(FileSystem, DeleteFilesInKeepsFoldersAndReadOnlyFiles) {
  TempHost host;
  const fs::FolderListingScope listing("C:\\t");
  for (const char* name : {"C:\\t\\a.txt", "C:\\t\\B", "C:\\t\\hidden.sys", "C:\\t\\keep.txt", "C:\\t\\Sub\\c.txt"})
    host.WriteFile(name, "x");
  ASSERT_TRUE(fs::FileSetAttr("C:\\t\\hidden.sys", faHidden | faSysFile));
  ASSERT_TRUE(fs::FileSetAttr("C:\\t\\keep.txt", faReadOnly));
  EXPECT_TRUE(fs::FileExists("C:\\t\\A.TXT"));  // listed before the deletion

  EXPECT_EQ(fs::DeleteFilesIn("C:\\T"), 3);
  for (const char* gone : {"C:\\t\\a.txt", "C:\\t\\B", "C:\\t\\hidden.sys"}) EXPECT_FALSE(fs::FileExists(gone)) << gone;
  EXPECT_TRUE(fs::FileExists("C:\\t\\keep.txt"));
  EXPECT_TRUE(fs::FileExists("C:\\t\\Sub\\c.txt"));
  EXPECT_EQ(fs::DeleteFilesIn("C:\\t"), 0);
  EXPECT_EQ(fs::DeleteFilesIn("C:\\missing"), 0);
  ASSERT_TRUE(fs::FileSetAttr("C:\\t\\keep.txt", faArchive));
}

TEST(FindFiles, FiltersByMaskAndAttributes) {
  TempHost host;
  host.WriteFile("C:\\d\\one.txt", "1");
  host.WriteFile("C:\\d\\two.lnk", "22");
  host.WriteFile("C:\\d\\README", "333");
  fs::ForceDirectories("C:\\d\\Sub");
  auto names = [](const std::vector<SearchRec>& v) {
    std::vector<std::string> out;
    for (const auto& r : v) out.push_back(r.name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(fs::FindFiles("C:\\d\\*.*", faAnyFile)), (V{".", "..", "one.txt", "README", "Sub", "two.lnk"}));
  EXPECT_EQ(names(fs::FindFiles("C:\\d\\*.*", 0)), (V{"one.txt", "README", "two.lnk"}));
  EXPECT_EQ(names(fs::FindFiles("C:\\d\\*.TXT", 0)), (V{"one.txt"}));
  EXPECT_EQ(names(fs::FindFiles("C:\\d\\readme.*", 0)), (V{"README"}));
  EXPECT_EQ(names(fs::FindFiles("C:\\d\\t?o.*", 0)), (V{"two.lnk"}));
  EXPECT_EQ(names(fs::FindFiles("C:\\*.*", faDirectory)), (V{"d", "WINDOWS"}));  // no dot entries at a root
  EXPECT_TRUE(fs::FindFiles("C:\\missing\\*.*", faAnyFile).empty());
  EXPECT_EQ(fs::FindFiles("C:\\d\\README", 0).at(0).size, 3);
}

// Looking the Windows folder and the shell folders up creates nothing (a dry
// run leaves a prefix as it is); a run that installs prepares them first.
TEST(WindowsDirectory, ReadingCreatesNothingPreparingCreatesTheFoldersOfAnInstall) {
  TempFolder scratch("wux-prefix");
  ScopedHost host(MakeHostEnvironment(scratch.HostPath()));
  EXPECT_EQ(fs::WindowsDirectory(), "C:\\WINDOWS");
  const ShellFolders before = HostShellFolders();
  for (const std::string& folder : {std::string("C:\\WINDOWS"), before.desktop, before.startMenu})
    EXPECT_FALSE(fs::DirectoryExists(folder)) << folder;
  PrepareHostFolders();
  const ShellFolders& places = HostShellFolders();
  for (const std::string& folder :
       {std::string("C:\\WINDOWS\\Temp"), places.desktop, places.startMenu, places.programs})
    EXPECT_TRUE(fs::DirectoryExists(folder)) << folder;
}

TEST(DosDateTime, RoundTripsLocalTimeInTwoSecondSteps) {
  const int32_t stamp = (45 << 25) | (6 << 21) | (15 << 16) | (13 << 11) | (37 << 5) | 21;  // 2025-06-15 13:37:42
  EXPECT_EQ(fs::DosDateTimeFromUnix(fs::UnixFromDosDateTime(stamp)), stamp);
  EXPECT_EQ(fs::DosDateTimeFromUnix(0), (1 << 5 | 1) << 16);  // before 1980: the earliest DOS date
}

#ifndef _WIN32  // time zones by TZ
// The conversion of DOS times is that of mktime, also in the hours the
// clocks change in and with minutes and seconds past their range.
TEST(DosDateTime, ConvertsAsMktimeInEveryZoneAndHour) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  for (const char* zone : {"UTC", "Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    // The days around the changes of 2025 in both hemispheres, every hour,
    // at the first, a middle and the last seconds, and past the range.
    for (const int date : {(45 << 9) | (3 << 5) | 30, (45 << 9) | (4 << 5) | 6, (45 << 9) | (10 << 5) | 26,
                           (45 << 9) | (11 << 5) | 2, (45 << 9) | (3 << 5) | 9, (45 << 9) | (6 << 5) | 15})
      for (int hour = 0; hour < 24; ++hour)
        for (const int minuteSecond : {0, (30 << 5) | 7, (59 << 5) | 29, (59 << 5) | 31, (63 << 5) | 29}) {
          const int32_t stamp = date << 16 | hour << 11 | minuteSecond;
          std::tm tm{};
          tm.tm_year = ((stamp >> 25) & 0x7F) + 80;
          tm.tm_mon = ((stamp >> 21) & 0x0F) - 1;
          tm.tm_mday = (stamp >> 16) & 0x1F;
          tm.tm_hour = (stamp >> 11) & 0x1F;
          tm.tm_min = (stamp >> 5) & 0x3F;
          tm.tm_sec = (stamp & 0x1F) * 2;
          tm.tm_isdst = -1;
          EXPECT_EQ(fs::UnixFromDosDateTime(stamp), static_cast<int64_t>(std::mktime(&tm)))
              << zone << " " << std::hex << stamp;
        }
  }
  if (saved)
    ::setenv("TZ", before.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}
#endif

TEST(FileStream, ExclusiveOpensExcludeEachOther) {
  TempHost host;
  host.WriteFile("C:\\a.bin", "abc");
  FileStream first("C:\\a.bin", fmOpenRead | fmShareExclusive);
  EXPECT_THROW(FileStream("C:\\a.bin", fmOpenRead | fmShareExclusive), EFOpenError);
  EXPECT_THROW(FileStream("C:\\missing.bin", fmOpenRead), EFOpenError);
  try {
    FileStream("C:\\no\\such\\folder\\x", fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_STREQ(e.what(), "Cannot create file C:\\no\\such\\folder\\x");
  }
}

TEST(FileStream, KeepsTheDosDateSetThroughTheOpenFile) {
  TempHost host;
  const int32_t stamp = (20 << 25) | (1 << 21) | (2 << 16) | (3 << 11) | (4 << 5) | 5;
  {
    FileStream f("C:\\dated.txt", fmCreate);
    f.WriteBuffer("hello", 5);
    f.SetDosDateTime(stamp);
  }
  FileStream f("C:\\dated.txt", fmOpenRead);
  EXPECT_EQ(f.GetDosDateTime(), stamp);
  EXPECT_EQ(f.Size(), 5);
}

TEST(FileStream, CopiesFromFileToFileBetweenTheirPositions) {
  TempHost host;
  std::string data(600000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 >> 3);
  host.WriteFile("C:\\source.bin", data);
  FileStream source("C:\\source.bin", fmOpenRead);
  source.SetPosition(1000);
  {
    FileStream target("C:\\target.bin", fmCreate);
    target.WriteBuffer("head", 4);
    EXPECT_EQ(target.CopyFromFile(source, 500000), 500000);
    EXPECT_EQ(source.Position(), 501000);
    EXPECT_EQ(target.Position(), 500004);
    // Where the source ends, fewer arrive.
    EXPECT_EQ(target.CopyFromFile(source, 200000), 99000);
    EXPECT_EQ(target.CopyFromFile(source, 10), 0);
  }
  EXPECT_EQ(host.ReadFile("C:\\target.bin"), "head" + data.substr(1000));

  // A target that cannot be written to names itself.
  source.SetPosition(0);
  FileStream readOnly("C:\\target.bin", fmOpenRead | fmShareDenyNone);
  try {
    readOnly.CopyFromFile(source, 1000);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot write file C:\\target.bin"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace wux::test
