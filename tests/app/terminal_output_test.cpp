// Names and texts from a crafted set, log or archive, printed by every
// program and front end: their control characters are shown as escapes and
// never reach the terminal, so none of them can set the window title, clear
// the screen or write over the plan shown before a question.

#include <gtest/gtest.h>

#include "app/demo_install.h"
#include "archive/archive_fixtures.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/program_runner.h"
#include "support/scoped_home.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

// A folder, a program-folder name and a file name that would drive a
// terminal: clear the screen, set the window title, move the cursor home.
const std::string kFolder = "C:\\Game\x1b[2J";
const std::string kName = "Evil\x1b]2;pwned\x07";
const std::string kEntry = "a\x1b[Hb.txt";

bool DrivesATerminal(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b || c == 0x07 || c == '\r') return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f)
      return true;
  }
  return false;
}

class TerminalOutputTest : public ::testing::Test {
protected:
  TerminalOutputTest() {
    host.WriteFile(kFolder + "\\uninstall.cfg", "[Name]\r\nName=" + kName + "\r\n[UNINS]\r\n" + kFolder + "\\*.*=\r\n" +
                                                    kFolder + "\\" + kEntry + "=\r\n");
    WriteHostFile(work.HostPath() + "/one.arc", RawArchive({{kEntry, "data"}}));
    // A set whose licence, header and shortcut name hold the same.
    const std::string src = work.HostPath() + "/src";
    WriteHostFile(src + "/readme.txt", "read me\r\n");
    WriteHostFile(src + "/license.txt", "Licence\r\n\tindented\r\n" + kName + " clears\x1b[2J the screen\r\n");
    WriteHostFile(src + "/install.cfg", "[Setup - Main]\r\nHeader=Setup of " + kName +
                                            "\r\n[Directories]\r\nInstall=<INSTALLDIR>~\r\n"
                                            "[Files]\r\nFile #0=D:\\readme.txt~<INSTALLDIR>\r\n"
                                            "[Desktop]\r\nReadme=" +
                                            kName + "~<INSTALLDIR>readme.txt~X~~\r\n");
    const ProgramResult packed = RunWux({"-q", "pack", "-o", Set(), "--setup", Demo().set + "/install.exe", src});
    EXPECT_EQ(packed.exitCode, 0) << packed.output;
  }

  std::string Set() const { return work.HostPath() + "/set"; }

  ScopedHome home;
  TempHost host;
  TempFolder work{"wux-terminal"};
};

TEST_F(TerminalOutputTest, ControlCharactersFromSetsAndLogsAreShownNotSent) {
  struct Case {
    const char* what;
    Strings args;  // "wux" or "wux-setup" first; the prefix is added
    std::string input;
    std::string shown;  // a part of the output, with its escapes
  };
  const std::string prefix = host.Prefix();
  const Case cases[] = {
      {"wux list", {"wux", "list", work.HostPath() + "/one.arc"}, "", "a\\033[Hb.txt"},
      {"wux uninstall --dry-run", {"wux", "uninstall", "--dry-run", kFolder}, "", "Evil\\033]2;pwned\\007"},
      {"wux uninstall --list", {"wux", "uninstall", "--list"}, "", "C:\\Game\\033[2J  (Evil\\033]2;pwned\\007)"},
      {"wux uninstall, refused keys", {"wux", "uninstall", "--yes", kFolder}, "", "\\Game\\033[2J\\a\\033[Hb"},
      {"wux-setup --uninstall, unattended",
       {"wux-setup", "--unattended", "--uninstall", kFolder, "--log", "/dev/null"},
       "",
       "Uninstall Evil\\033]2;pwned\\007"},
      {"wux-setup --uninstall, console",
       {"wux-setup", "--ui", "console", "--uninstall", kFolder},
       "n\n",
       "== Uninstall Evil\\033]2;pwned\\007 =="},
      {"wux-setup, the licence and the header on the console",
       {"wux-setup", "--ui", "console", "--set", Set()},
       "n\n",
       "Evil\\033]2;pwned\\007 clears\\033[2J the screen"},
      {"wux-setup unattended, the shortcut's name",
       {"wux-setup", "--unattended", "--set", Set(), "--accept-license", "--dest", "C:\\Readme", "--finish", "return"},
       "",
       "Evil\\033]2;pwned\\007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strings args(c.args.begin() + 1, c.args.end());
    args.insert(args.begin(), {"--prefix", prefix});
    const ProgramResult r = c.args[0] == "wux" ? RunWux(args, c.input) : RunWuxSetup(args, c.input);
    EXPECT_FALSE(DrivesATerminal(r.output)) << r.output;
    EXPECT_NE(r.output.find(c.shown), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace wux::test
