/*
 * Tests the profile layer: StrToInt's integer rules, IniFile reading and writing a file on a
 * temporary host drive, and ProfileText, which edits a text in place, checked against the profile
 * functions that parse the whole text each time. The fixture gives each test a fresh TempHost and
 * an IniFile on C:\test.ini; Write and Text touch the file's bytes directly, so content is set up
 * and inspected without going through IniFile. Several tests compare two ways of reaching the same
 * result: an edited text against one rebuilt from scratch, and every prefix of a file against the
 * whole file.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/exceptions.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/profile_text.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

TEST(StrToInt, FollowsTheProfileIntegerRules) {
  // A sign, a $ hex prefix in either case and hex up to 32 bits that wraps into the signed range
  // ($FFFFFFFF is -1) are accepted; more than 32 bits, a 0x prefix, a leading space or trailing
  // letters give no value.
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"255", 255},
      {"-17", -17},
      {"+5", 5},
      {"$FF", 255},
      {"$ff", 255},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"$100000000", {}},
      {"", {}},
      {"$", {}},
      {"-", {}},
      {"12a", {}},
      {"True", {}},
      {"0x10", {}},
      {" 5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

class IniFileTest : public ::testing::Test {
protected:
  TempHost host;
  // ini is built before any test writes the file, so every read below depends on it picking up
  // content written after construction.
  IniFile ini{"C:\\test.ini"};
  void Write(const std::string& text) { host.WriteFile("C:\\test.ini", text); }
  std::string Text() { return host.ReadFile("C:\\test.ini"); }
};

TEST_F(IniFileTest, ReadsWithThePrivateProfileRules) {
  // Keys and sections match without regard to case, values are trimmed and lose one pair of
  // matching quotes, the first of duplicate keys wins, a second header of the same section is
  // never read, and a lone CR ends a line; ReadSection lists duplicate keys each time.
  Write(
      "; comment\r\n[Setup - Main]\r\n  Install Dir  =  \"My App\"  \r\nQuoted='x'\r\nHalf=\"x\r\n"
      "Empty=\r\nDup=first\r\nDup=second\r\n[setup - main]\r\nOther=never seen\n[Last]\rk=v\r");
  EXPECT_EQ(ini.ReadString("SETUP - MAIN", "install dir", "def"), "My App");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Quoted", ""), "x");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Half", ""), "\"x");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Dup", ""), "first");
  EXPECT_EQ(ini.ReadString("Setup - Main", "Other", "def"), "def");
  EXPECT_EQ(ini.ReadString("Last", "k", ""), "v");
  EXPECT_EQ(ini.ReadString("Nowhere", "k", "def"), "def");
  EXPECT_EQ(ini.ReadSection("Setup - Main"),
            (std::vector<std::string>{"Install Dir", "Quoted", "Half", "Empty", "Dup", "Dup"}));
}

TEST_F(IniFileTest, ConvertsIntegersBooleansAndColours) {
  // ReadInteger also takes 0x or 0X hex, and a bare 0x gives the default; ReadBool gives the
  // default for text such as True and reads any nonzero number, -1 included, as true.
  Write("[S]\r\nA=0xFF\r\nB=$FF\r\nC=255\r\nD=0x\r\nE=True\r\nF=-1\r\nG=0\r\nH=0X1f\r\n");
  EXPECT_EQ(ini.ReadInteger("S", "A", 7), 255);
  EXPECT_EQ(ini.ReadInteger("S", "B", 7), 255);
  EXPECT_EQ(ini.ReadInteger("S", "C", 7), 255);
  EXPECT_EQ(ini.ReadInteger("S", "D", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "H", 7), 31);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("S", "E", true));
  EXPECT_FALSE(ini.ReadBool("S", "E", false));
  EXPECT_TRUE(ini.ReadBool("S", "F", false));
  EXPECT_FALSE(ini.ReadBool("S", "G", true));
}

TEST_F(IniFileTest, CutsValuesAndKeyListsAtTheirBuffers) {
  std::string text = "[S]\r\nLong=" + std::string(1500, 'v') + "\r\n[Keys]\r\n";
  // 100 names of 99 characters take 10000 bytes with their zero bytes.
  for (int i = 0; i < 100; ++i) {
    const std::string name = (i < 10 ? "0" : "") + std::to_string(i) + std::string(97, '0');
    text += name + "=x\r\n";
  }
  Write(text);
  // 1500 characters are stored and 1023 come back: a value is cut to its read buffer.
  EXPECT_EQ(ini.ReadString("S", "Long", "").size(), 1023u);
  const auto keys = ini.ReadSection("Keys");
  ASSERT_EQ(keys.size(), 82u);  // 81 whole names use 8100 bytes, the 82nd is cut to 90
  EXPECT_EQ(keys[80].size(), 99u);
  EXPECT_EQ(keys[81].size(), 90u);
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineAndUseCrLf) {
  // The key for unins joins [UNINS] after its last key and before the blank line; K replaces k
  // while keeping the spelling k, and the text after v counts as part of the value, so it goes
  // too; a new section is appended at the end.
  const std::string original = "; written by Windows\r\n[UNINS]\r\nC:\\Old\\*.*=\r\n\r\n[Keep]\r\nk=v ; x\r\n";
  Write(original);
  ini.WriteString("unins", "C:\\New\\a.txt", "");
  ini.WriteString("Keep", "K", "changed");
  ini.WriteString("Name", "Name", "Demo Folder");
  EXPECT_EQ(Text(),
            "; written by Windows\r\n[UNINS]\r\nC:\\Old\\*.*=\r\nC:\\New\\a.txt=\r\n\r\n[Keep]\r\nk=changed\r\n"
            "[Name]\r\nName=Demo Folder\r\n");
  ini.EraseSection("UNINS");
  // Erasing takes the header, its keys and the blank line after them.
  EXPECT_EQ(Text(), "; written by Windows\r\n[Keep]\r\nk=changed\r\n[Name]\r\nName=Demo Folder\r\n");
  ini.EraseSection("Nothing");
  EXPECT_EQ(ini.ReadString("Name", "NAME", ""), "Demo Folder");
}

TEST_F(IniFileTest, CreatesTheFileOnTheFirstWriteAndTakesAnyLineEnds) {
  // Erasing from a file that does not exist creates nothing; the first write makes it with CRLF
  // lines.
  ini.EraseSection("UNINS");
  EXPECT_FALSE(fs::FileExists("C:\\test.ini"));
  ini.WriteString("A", "k", "1");
  EXPECT_EQ(Text(), "[A]\r\nk=1\r\n");
  Write("[A]\nk=1");
  ini.WriteString("A", "j", "2");
  ini.WriteString("B", "m", "3");
  // Lines already in the file keep their LF ends, and the unended last line gets a CRLF before the
  // new key; only added lines use CRLF.
  EXPECT_EQ(Text(), "[A]\nk=1\r\nj=2\r\n[B]\r\nm=3\r\n");
}

TEST_F(IniFileTest, AFailedWriteNamesTheFile) {
  IniFile nowhere("C:\\missing\\folder\\x.ini");
  try {
    nowhere.WriteString("S", "k", "v");
    FAIL();
  } catch (const EIniFileException& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\missing\\folder\\x.ini");
  }
  EXPECT_FALSE(fs::FileExists("C:\\missing\\folder\\x.ini.wux-tmp"));
}

#ifndef _WIN32  // file modes and symbolic links
// A write changes the file it names in place: the mode and the links stay,
// a link is written through, and a read-only file is refused untouched.
TEST_F(IniFileTest, WritesInPlaceKeepingModeAndLinks) {
  const std::string before = "[A]\r\nk=1\r\n";
  const std::string after = "[A]\r\nk=1\r\nj=2\r\n";
  enum class Kind { Plain, Link, DanglingLink };
  const struct {
    const char* name;
    Kind kind;
    mode_t mode;
    bool written;
  } cases[] = {
      {"read-only", Kind::Plain, 0444, false},
      {"private", Kind::Plain, 0600, true},
      {"shared", Kind::Plain, 0664, true},
      {"link", Kind::Link, 0640, true},
      {"link to a read-only file", Kind::Link, 0444, false},
      {"dangling link", Kind::DanglingLink, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both names are unlinked each round so every case starts from nothing; a failure because one
    // is absent is ignored.
    const std::string link = host.Host("C:\\link.ini");
    const std::string target = host.Host("C:\\target.ini");
    ::unlink(link.c_str());
    ::unlink(target.c_str());
    if (c.kind != Kind::DanglingLink) {
      host.WriteFile("C:\\target.ini", before);
      // chmod after the write sets exactly the mode compared at the end, whatever the umask gave
      // the new file.
      ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    }
    const bool linked = c.kind != Kind::Plain;
    if (linked) {
      ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    }
    IniFile file(linked ? "C:\\link.ini" : "C:\\target.ini");
    if (c.written) {
      file.WriteString("A", "j", "2");
    } else {
      try {
        file.WriteString("A", "j", "2");
        ADD_FAILURE() << "written";
      } catch (const EIniFileException& e) {
        EXPECT_EQ(e.what(), "Unable to write to " + file.FileName());
      }
    }
    struct stat st;
    if (linked) {
      ASSERT_EQ(::lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // A dangling link is written through: its target is created holding only the new key, and the
    // link stays a link.
    EXPECT_EQ(host.ReadFile("C:\\target.ini"), c.written && c.kind != Kind::DanglingLink ? after
                                               : c.written                               ? "[A]\r\nj=2\r\n"
                                                                                         : before);
    if (c.kind != Kind::DanglingLink) {
      EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    ::chmod(target.c_str(), 0644);
  }
  EXPECT_FALSE(fs::FileExists("C:\\target.ini.wux-tmp"));
}
#endif

TEST_F(IniFileTest, ABareNameIsAFileInTheWindowsFolder) {
  // A name with no folder resolves into the Windows folder, C:\WINDOWS on a fresh TempHost.
  IniFile bare("settings.ini");
  EXPECT_EQ(bare.FileName(), "C:\\WINDOWS\\settings.ini");
}

// A text edited in place, write after write, reads and is written exactly
// as the same text parsed afresh after each write; and each write says from
// where on the text changed.
TEST(Profile, EditsInPlaceAsTheWholeTextParsedAgain) {
  // Each start text is edited by ProfileText in place and, alongside, rebuilt by profile::SetValue
  // or RemoveSection on the whole string; after every edit both texts must be equal and every read
  // must agree with a fresh parse.
  const char* texts[] = {
      "",
      "; only a comment",
      "[UNINS]\r\nC:\\Old\\*.*=\r\n\r\n[Keep]\r\nk=v ; x\r\n",
      "[A]\nk=1",
      "pre=amble\r\n[a]\r\nx\r\n=empty name\r\n  K  =  spaced  \r\n\r\n  \t\r\n[B]\rb=1\r[A]\r\nk=second\n\r",
      "[Dup]\r\nk=1\r\nk=2\r\n[dup]\r\nk=3\r\n[Last]\r\nz=9",
  };
  struct Edit {
    const char* section;
    const char* key;  // nullptr: remove the section
    const char* value;
  };
  // The edits use other letter cases, an empty section name, keys holding = or brackets, a value
  // with line breaks and a header-like line, and removals of sections that appear twice or may not
  // exist.
  const Edit edits[] = {
      {"a", "k", "new"},
      {"A", "K", "again"},
      {"UNINS", "C:\\New\\a.txt", ""},
      {"Name", "Name", "Demo"},
      {"dup", "K", "changed"},
      {"Keep", nullptr, ""},
      {"B", "b", "2"},
      {"New", "n=m", "v"},
      {"New", "[x]", "y"},
      {"Eol", "k", "a\r\n[Z]\r\nz=1"},
      {"Dup", nullptr, ""},
      {"a", "x", "now a key"},
      {"", "k", "blank section"},
      {"Last", "z", "10"},
      {"Z", nullptr, ""},
      {"Name", "Other", "2"},
      {"UNINS", "C:\\Old\\*.*", "x"},
  };
  for (const char* start : texts) {
    SCOPED_TRACE(start);
    ProfileText edited(start);
    std::string whole = start;
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(e.section) + "/" + (e.key ? e.key : "(remove)"));
      const std::string before = edited.Text();
      // changed is the offset from which the text differs, or npos when nothing changed; the
      // checks below require the text before it to equal the old text and TextFrom to return
      // exactly the rest.
      const size_t changed = e.key ? edited.SetValue(e.section, e.key, e.value) : edited.RemoveSection(e.section);
      whole = e.key ? profile::SetValue(whole, e.section, e.key, e.value) : profile::RemoveSection(whole, e.section);
      ASSERT_EQ(edited.Text(), whole);
      EXPECT_EQ(edited.Size(), whole.size());
      if (changed == ProfileText::npos) {
        EXPECT_EQ(before, whole);
      } else {
        ASSERT_LE(changed, whole.size());
        EXPECT_EQ(whole.compare(0, changed, before, 0, changed), 0);
        EXPECT_EQ(edited.TextFrom(changed), whole.substr(changed));
      }
      // fresh parses the result from scratch, so any state edited keeps across edits that no
      // longer matches its text shows up as a differing read.
      const ProfileText fresh(whole);
      for (const Edit& read : edits) {
        if (!read.key) continue;
        EXPECT_EQ(edited.GetValue(read.section, read.key, IniFile::kValueBuffer),
                  fresh.GetValue(read.section, read.key, IniFile::kValueBuffer));
        EXPECT_EQ(edited.GetKeys(read.section, IniFile::kKeyListBuffer),
                  fresh.GetKeys(read.section, IniFile::kKeyListBuffer));
        EXPECT_EQ(edited.HasSection(read.section), fresh.HasSection(read.section));
      }
    }
  }
}

// An object that keeps its file's text still reads and writes what others
// wrote last: another object of this process (a change of the same length,
// within one tick of the clock) and a write from outside.
TEST_F(IniFileTest, KeepsUpWithOtherWriters) {
  Write("[A]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  IniFile other("C:\\test.ini");
  // 1 becomes 2, so this write leaves the file's size as it was, yet ini must read the new value
  // next.
  other.WriteString("A", "k", "2");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "2");
  other.WriteString("A", "n", "3");
  // m lands after n: ini's write starts from the file as other left it, not from the copy ini read
  // before.
  ini.WriteString("A", "m", "4");
  EXPECT_EQ(Text(), "[A]\r\nk=2\r\nn=3\r\nm=4\r\n");
  Write("[A]\r\nk=from outside\r\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "from outside");
  EXPECT_EQ(ini.ReadString("A", "n", "gone"), "gone");
}

// The file is rewritten from the offset on: what comes before stays as the
// file has it, and an offset past its end changes nothing.
TEST_F(IniFileTest, RewritesFromAnOffset) {
  Write("abcdef");
  // The first 2 bytes stay, XY follows and the rest is cut off; the stamp returned must be the one
  // StampOf then reports.
  const auto stamp = fs::RewriteFile("C:\\test.ini", "XY", 2);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(Text(), "abXY");
  EXPECT_EQ(fs::StampOf("C:\\test.ini"), stamp);
  EXPECT_FALSE(fs::RewriteFile("C:\\test.ini", "Z", 5).has_value());
  EXPECT_EQ(Text(), "abXY");
  // An empty text at offset 1 only cuts the file to its first byte.
  EXPECT_TRUE(fs::RewriteFile("C:\\test.ini", "", 1).has_value());
  EXPECT_EQ(Text(), "a");
}

TEST(Profile, EveryCutOfAFileReadsAndWritesWithinIt) {
  // Each reader ends on every prefix of a file, and what it reads from a
  // prefix is at most what the whole file gives.
  const std::string text =
      "; comment\r\n[Setup - Main]\r\nInstall Dir = Demo App\r\nLaunch=<INSTALLDIR>DEMO.EXE\n[Files]\r\n"
      "File0=README.TXT~<INSTALLDIR>\r\nFile1=DATA.BIN~<SUB1>\r\n[Empty]\r\n[Last]\rk=v\r";
  const auto wholeKeys = profile::GetKeys(text, "Files", IniFile::kKeyListBuffer);
  ASSERT_EQ(wholeKeys, (std::vector<std::string>{"File0", "File1"}));
  // cut runs from 0 up to the full length, so the empty text and the whole text are parsed too.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string_view part(text.data(), cut);
    const auto dir = profile::GetValue(part, "Setup - Main", "Install Dir");
    if (dir) {
      // A value read from a cut line is a prefix of Demo App, never other text.
      EXPECT_EQ(std::string("Demo App").compare(0, dir->size(), *dir), 0) << cut;
    }
    // A cut line (a half header too) is at most one more key.
    const auto keys = profile::GetKeys(part, "Files", IniFile::kKeyListBuffer);
    EXPECT_LE(keys.size(), wholeKeys.size() + 1) << cut;
    // All keys but the last must equal the whole file's, since a cut can shorten only the last
    // name read.
    for (size_t k = 0; k + 1 < keys.size(); ++k) EXPECT_EQ(keys[k], wholeKeys[k]) << cut;
    // Writing into any prefix must give a text whose File2 reads back exactly, and removing
    // [Files] must never make the text longer than the prefix.
    const std::string written = profile::SetValue(part, "Files", "File2", "NEW.TXT~<INSTALLDIR>");
    EXPECT_EQ(profile::GetValue(written, "Files", "File2"), std::optional<std::string>("NEW.TXT~<INSTALLDIR>")) << cut;
    EXPECT_LE(profile::RemoveSection(part, "Files").size(), cut);
  }
}

}  // namespace
}  // namespace wux::test
