/*
 * Checks ReadSetupConfigFile on install.cfg texts written into a temporary host: defaults for a
 * missing file, every scalar key, integer conversion of flags and colours, the list sections, and
 * every truncation of a file. Read overwrites the same path each time, so each call sees only its
 * own text. Section and key names match regardless of case ("[setup - main]", "install disks").
 */
#include <gtest/gtest.h>

#include "config/setup_config.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

class SetupConfigTest : public ::testing::Test {
protected:
  TempHost host;
  // Writes the text to C:\SETUP\install.cfg, then reads it back with no defaults argument.
  SetupConfig Read(const std::string& text) {
    host.WriteFile("C:\\SETUP\\install.cfg", text);
    return ReadSetupConfigFile("C:\\SETUP\\install.cfg");
  }
};

// With no file, scalars set in the passed defaults survive (the header text, DitherFrom), but the
// list that held "left over" comes back empty.
TEST_F(SetupConfigTest, AMissingFileGivesTheDefaults) {
  SetupConfig defaults;
  defaults.Header.text = "current header";
  defaults.DitherFrom = 0x123456;
  defaults.FilesList = {"left over"};
  const SetupConfig c = ReadSetupConfigFile("C:\\nowhere\\install.cfg", defaults);
  EXPECT_EQ(c.InstallDisks, 0);
  EXPECT_EQ(c.FolderName, "Accessories");
  EXPECT_TRUE(c.ShowWarningScreen);
  EXPECT_TRUE(c.ShowReboot);
  EXPECT_FALSE(c.AddToProgramFiles);
  EXPECT_TRUE(c.AlignCenter);
  EXPECT_EQ(c.Header.text, "current header");
  EXPECT_EQ(c.DitherFrom, 0x123456);
  EXPECT_EQ(c.Header2.fontName, "Times New Roman");
  EXPECT_TRUE(c.FilesList.empty());
}

TEST_F(SetupConfigTest, ReadsEveryScalarSetting) {
  // Flags take integers: -1 and 1 read true, 0 false, and "True" fails to convert, leaving the
  // default. Colours accept 0x and $ hex prefixes; $80000005 keeps its high bit, checked through a
  // cast to uint32_t.
  const SetupConfig c = Read(
      "[setup - main]\r\ninstall disks=3\r\nInstall Dir=MyApp\r\nINI File=demo.ini\r\nLaunch=<INSTALLDIR>demo.exe\r\n"
      "Folder=\r\nAdd to Program Files=-1\r\nShow Warning Screen=True\r\nShow Re-Boot=0\r\nWork Station Prompt=1\r\n"
      "Bitmap File=pic.bmp\r\nAlign Center=0\r\nAlign Left=1\r\nAlign Right=1\r\nDither From=0xFF\r\nDither "
      "To=$00FF00\r\n"
      "Header=Welcome\r\nHeader Font Name=Arial\r\nHeader Font Size=30\r\nHeader Font Color=255\r\nHeader Font "
      "Shadow=0\r\n"
      "Header2=Second\r\nHeader2 Font Name=Courier\r\nHeader2 Font Size=12\r\nHeader2 Font Color=0x0000FF\r\n"
      "Header2 Font Shadow=$80000005\r\n");
  EXPECT_EQ(c.InstallDisks, 3);
  EXPECT_EQ(c.InstallDir, "MyApp");
  EXPECT_EQ(c.IniFileName, "demo.ini");
  EXPECT_EQ(c.LaunchProgram, "<INSTALLDIR>demo.exe");
  EXPECT_EQ(c.FolderName, "");  // present but empty: not the default
  EXPECT_TRUE(c.AddToProgramFiles);
  EXPECT_TRUE(c.ShowWarningScreen);  // "True" does not convert: the default
  EXPECT_FALSE(c.ShowReboot);
  EXPECT_TRUE(c.WorkStationPrompt);
  EXPECT_EQ(c.BitmapFile, "pic.bmp");
  EXPECT_FALSE(c.AlignCenter);
  EXPECT_TRUE(c.AlignLeft);
  EXPECT_TRUE(c.AlignRight);
  EXPECT_EQ(c.DitherFrom, 0xFF);
  EXPECT_EQ(c.DitherTo, 0x00FF00);
  EXPECT_EQ(c.Header.text, "Welcome");
  EXPECT_EQ(c.Header.fontName, "Arial");
  EXPECT_EQ(c.Header.fontSize, 30);
  EXPECT_EQ(c.Header.fontColor, 255);
  EXPECT_EQ(c.Header.fontShadow, 0);
  EXPECT_EQ(c.Header2.text, "Second");
  EXPECT_EQ(c.Header2.fontName, "Courier");
  EXPECT_EQ(c.Header2.fontSize, 12);
  EXPECT_EQ(c.Header2.fontColor, 0xFF);
  EXPECT_EQ(static_cast<uint32_t>(c.Header2.fontShadow), 0x80000005u);
}

TEST_F(SetupConfigTest, ColourValuesConvertAsIntegers) {
  for (const char* red : {"0xFF", "$FF", "255"})
    EXPECT_EQ(Read(std::string("[Setup - Main]\r\nDither From=") + red).DitherFrom, 0xFF) << red;
  // "0x" with no digits fails to convert, so DitherFrom keeps its default, clBlue.
  EXPECT_EQ(Read("[Setup - Main]\r\nDither From=0x").DitherFrom, clBlue);
  // "True" fails again, so the default is false here, unlike Show Warning Screen.
  EXPECT_FALSE(Read("[Setup - Main]\r\nAdd to Program Files=True").AddToProgramFiles);
}

TEST_F(SetupConfigTest, ReadsTheListsInSectionOrderWithOverwriteFlagsByPosition) {
  // Entries keep file order, not key order (D2 before D1), and [Files] keys are ignored. Each
  // Files entry gains a third field: "X" when [Files - OverWrite] has a nonzero "File #n", n being
  // the entry's position, else empty. So position 0 gets X from "File #0=1", "File #7=0" matches
  // nothing, and position 2 ("plain") stays empty because "True" converts to nothing.
  const SetupConfig c = Read(
      "[Directories]\r\nD2=<SUB1>~Data\r\nD1=<INSTALLDIR>~\r\n"
      "[Files]\r\nFile #7=D:\\Work\\demo.exe~<INSTALLDIR>\r\nFile #0=D:\\Work\\demo.db~<sub1>\r\nx=plain\r\n"
      "[Files - OverWrite]\r\nFile #0=1\r\nFile #7=0\r\nFile #2=True\r\n"
      "[Desktop]\r\n1=Demo~<INSTALLDIR>demo.exe~X~~<INSTALLDIR>demo.ico\r\n"
      "[INI - Setup]\r\na=Options~Database~<SUB1>demo.db\r\n"
      "[WorkStation]\r\nw=D:\\Work\\demo.exe~<INSTALLDIR>\r\n");
  EXPECT_EQ(c.DirectoriesList, (std::vector<std::string>{"<SUB1>~Data", "<INSTALLDIR>~"}));
  EXPECT_EQ(c.FilesList,
            (std::vector<std::string>{"D:\\Work\\demo.exe~<INSTALLDIR>~X", "D:\\Work\\demo.db~<sub1>~", "plain~"}));
  // The other list sections come through verbatim, with no overwrite field.
  EXPECT_EQ(c.DesktopList, (std::vector<std::string>{"Demo~<INSTALLDIR>demo.exe~X~~<INSTALLDIR>demo.ico"}));
  EXPECT_EQ(c.IniSetupList, (std::vector<std::string>{"Options~Database~<SUB1>demo.db"}));
  EXPECT_EQ(c.WorkStationList, (std::vector<std::string>{"D:\\Work\\demo.exe~<INSTALLDIR>"}));
}

TEST_F(SetupConfigTest, EveryCutOfTheFileReadsAsPartOfIt) {
  const std::string text =
      "[Setup - Main]\r\nInstall Dir=Demo\r\nFolder=Demo\r\nShow Re-Boot=0\r\n[Directories]\r\nDir0=<INSTALLDIR>~\r\n"
      "Dir1=<SUB1>~DATA\r\n[Files]\r\nF0=README.TXT~<INSTALLDIR>\r\nF1=DATA.BIN~<SUB1>\r\n[Files - OverWrite]\r\n"
      "File #1=1\r\n[Desktop]\r\nD0=Demo~<INSTALLDIR>DEMO.EXE~X~X~<INSTALLDIR>DEMO.ICO\r\n[WorkStation]\r\n"
      "W0=README.TXT~<INSTALLDIR>\r\n";
  const SetupConfig whole = Read(text);
  // F1 gets X from "File #1=1", its position in [Files].
  ASSERT_EQ(whole.FilesList, (std::vector<std::string>{"README.TXT~<INSTALLDIR>~", "DATA.BIN~<SUB1>~X"}));
  // Tries every prefix, cuts inside a value, a key or a section header included.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const SetupConfig c = Read(text.substr(0, cut));
    // A cut line (a half header too) is at most one more entry.
    EXPECT_LE(c.DirectoriesList.size(), whole.DirectoriesList.size() + 1) << cut;
    EXPECT_LE(c.FilesList.size(), whole.FilesList.size() + 1) << cut;
    EXPECT_LE(c.DesktopList.size(), whole.DesktopList.size() + 1) << cut;
    // [WorkStation] is the last section, so a cut can only lose its one entry.
    EXPECT_LE(c.WorkStationList.size(), whole.WorkStationList.size()) << cut;
    // A cut inside "Demo" must give a prefix of it.
    EXPECT_TRUE(c.InstallDir.empty() || whole.InstallDir.compare(0, c.InstallDir.size(), c.InstallDir) == 0) << cut;
    // Only the whole text must match the Desktop entry exactly.
    if (cut == text.size()) {
      EXPECT_EQ(c.DesktopList, whole.DesktopList);
    }
  }
}

}  // namespace
}  // namespace wux::test
