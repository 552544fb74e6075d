// Removing an install never goes through a link: a folder of the install
// that was replaced by a link to somewhere else is not followed, neither when
// the plan is made nor at the moment of removal.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>

#include "install/uninstall_plan.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/temp_folder.h"
#include "support/host_files.h"
#include "support/scoped_home.h"

namespace wux::test {
namespace {

using Strings = std::vector<std::string>;

constexpr char kGame[] = "C:\\Game";
constexpr char kPrograms[] = "C:\\WINDOWS\\Start Menu\\Programs";

// The victim's files, in the folder outside the prefix that links lead to.
const Strings kVictimFiles = {"victim.txt", "sub/levels.txt", "Maps/m.txt", "Game.lnk"};

#ifdef _WIN32
std::wstring Wide(const std::string& utf8) {
  std::wstring out(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), static_cast<int>(out.size()));
  out.pop_back();
  return out;
}

// Wine makes no symbolic link of its own (CreateSymbolicLinkW succeeds and
// makes nothing), but it runs host programs: the host's ln makes a real one
// there, which is what a link in a Wine prefix is.
bool MakeLinkThroughTheHost(const std::wstring& link, const std::wstring& target) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  // Through void (*)(): a function pointer of any other type comes from GetProcAddress only that way.
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!unixName) return false;
  const auto unixPath = [unixName](const std::wstring& path) {
    char* name = unixName(path.c_str());
    const std::string out = name ? name : "";
    if (name) ::HeapFree(::GetProcessHeap(), 0, name);
    return out;
  };
  std::wstring command = Wide("/bin/ln -s -- \"" + unixPath(target) + "\" \"" + unixPath(link) + "\"");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  // Wine does not wait for a host program: the link is there soon after.
  for (int tries = 0; tries < 100 && ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++tries)
    ::Sleep(20);
  return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}
#endif

bool MakeLink(const std::string& hostLink, const std::string& hostTarget, bool folder) {
#ifdef _WIN32
  if (::CreateSymbolicLinkW(Wide(hostLink).c_str(), Wide(hostTarget).c_str(),
                            folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) &&
      ::GetFileAttributesW(Wide(hostLink).c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  return MakeLinkThroughTheHost(Wide(hostLink), Wide(hostTarget));
#else
  (void)folder;
  return ::symlink(hostTarget.c_str(), hostLink.c_str()) == 0;
#endif
}

class UninstallLinkTest : public ::testing::Test {
protected:
  UninstallLinkTest() {
    for (const std::string& file : kVictimFiles) WriteHostFile(Victim(file), "the victim's");
    fs::ForceDirectories(std::string(kPrograms));
  }

  std::string Victim(const std::string& name = "") const {
    return outside.HostPath() + (name.empty() ? "" : "/" + name);
  }

  // Replaces the folder (or file) at a Windows path by a link to a host path.
  void Link(const std::string& windowsPath, const std::string& hostTarget, bool folder = true) {
    fs::ForceDirectories(ExtractFilePathOf(windowsPath));
    if (!MakeLink(prefix.Host(windowsPath), hostTarget, folder)) GTEST_SKIP() << "no symbolic links here";
  }

  static std::string ExtractFilePathOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

  // The victim's files that are gone.
  Strings VictimFilesGone() const {
    Strings gone;
    for (const std::string& file : kVictimFiles)
      if (ReadHostFile(Victim(file)) != "the victim's") gone.push_back(file);
    return gone;
  }

  ScopedHome home;
  TempHost prefix;
  TempFolder outside{"wux-victim"};
};

struct LinkCase {
  const char* name;
  std::string config;  // install.cfg beside the log; empty: none
  std::string log;
  // The link: a Windows path in the prefix and the victim's name it leads to.
  std::string link;
  std::string target;
  bool folderLink;
  Strings refused;  // keys refused, in order
  std::string reason;
  bool linkGoes = false;  // the link itself is removed (as a link), where that is safe
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class UninstallLinkCaseTest : public UninstallLinkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(UninstallLinkCaseTest, NothingOutsideTheInstallIsTouched) {
  const LinkCase& c = GetParam();
  prefix.WriteFile(std::string(kGame) + "\\demo.exe", "demo");
  if (!c.config.empty()) prefix.WriteFile(std::string(kGame) + "\\install.cfg", c.config);
  prefix.WriteFile(std::string(kGame) + "\\uninstall.cfg", c.log);
  Link(c.link, Victim(c.target), c.folderLink);
  if (HasFatalFailure() || IsSkipped()) return;

  const UninstallPlan plan = PlanUninstall(std::string(kGame) + "\\uninstall.cfg");
  Strings refused;
  for (const RefusedKey& key : plan.Refused) {
    refused.push_back(key.Key);
    EXPECT_EQ(key.Reason, c.reason) << key.Key;
  }
  EXPECT_EQ(refused, c.refused);
  ExecuteUninstall(plan, {});

  EXPECT_EQ(VictimFilesGone(), Strings{});
#ifdef _WIN32
  // Wine would delete a host link's target: a file that is a link stays.
  EXPECT_TRUE(fs::IsLink(c.link));
#else
  EXPECT_EQ(fs::IsLink(c.link), !c.linkGoes);
#endif
  EXPECT_FALSE(fs::FileExists(std::string(kGame) + "\\demo.exe")) << "the install's own files still go";
}

const std::string kDataCfg =
    "[Directories]\r\nInstall=<INSTALLDIR>~\r\nData=<SUB1>~Data\r\nMaps=<SUB2>~Data\\Maps\r\n"
    "[Files]\r\nFile #0=D:\\demo.exe~<INSTALLDIR>\r\nFile #1=D:\\readme.txt~<INSTALLDIR>\r\n"
    "[Desktop]\r\nGame=Game~<INSTALLDIR>demo.exe\r\n";
const char kThroughData[] = "reached through C:\\Game\\Data, which is a link or no folder";

INSTANTIATE_TEST_SUITE_P(
    Links, UninstallLinkCaseTest,
    ::testing::Values(
        LinkCase{"sub_folder_replaced_by_a_link",
                 kDataCfg,
                 "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\Game\\Data\\victim.txt=\r\nC:\\Game\\Data\\sub\\levels.txt=\r\n",
                 "C:\\Game\\Data",
                 "",
                 true,
                 {"C:\\Game\\Data\\victim.txt", "C:\\Game\\Data\\sub\\levels.txt"},
                 kThroughData},
        LinkCase{"link_between_the_install_folder_and_a_sub_folder",
                 kDataCfg,
                 "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\Game\\Data\\Maps\\m.txt=\r\n",
                 "C:\\Game\\Data",
                 "",
                 true,
                 {"C:\\Game\\Data\\Maps\\m.txt"},
                 kThroughData},
        LinkCase{"no_install_cfg_and_a_link_below_the_install_folder",
                 "",
                 "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\Game\\demo.exe=\r\nC:\\Game\\Saves\\victim.txt=\r\n",
                 "C:\\Game\\Saves",
                 "",
                 true,
                 {"C:\\Game\\Saves\\victim.txt"},
                 "reached through C:\\Game\\Saves, which is a link or no folder"},
        LinkCase{"an_installed_file_that_is_a_link_goes_only_as_a_link",
                 kDataCfg,
                 "[UNINS]\r\nC:\\Game\\*.*=\r\n",
                 "C:\\Game\\readme.txt",
                 "victim.txt",
                 false,
                 {},
                 "",
                 true},
        LinkCase{"program_folder_in_the_start_menu_replaced_by_a_link",
                 kDataCfg,
                 "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\WINDOWS\\Start Menu\\Programs\\Game\\Game.*=\r\n"
                 "[Name]\r\nName=Game\r\n[Folders]\r\nC:\\WINDOWS\\Start Menu\\Programs\\Game=\r\n",
                 "C:\\WINDOWS\\Start Menu\\Programs\\Game",
                 "",
                 true,
                 {"C:\\WINDOWS\\Start Menu\\Programs\\Game\\Game.*"},
                 "reached through C:\\WINDOWS\\Start Menu\\Programs\\Game, which is a link or no folder"}),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

// A link that takes the place of a folder after the plan was made is caught
// when the files are removed: the removal goes down one folder at a time.
TEST_F(UninstallLinkTest, AFolderSwappedForALinkAfterThePlanIsNotFollowed) {
  prefix.WriteFile(std::string(kGame) + "\\install.cfg", kDataCfg);
  prefix.WriteFile(std::string(kGame) + "\\uninstall.cfg",
                   "[UNINS]\r\nC:\\Game\\*.*=\r\nC:\\Game\\Data\\victim.txt=\r\n");
  prefix.WriteFile("C:\\Game\\Data\\victim.txt", "the install's");
  const UninstallPlan plan = PlanUninstall(std::string(kGame) + "\\uninstall.cfg");
  ASSERT_NE(std::find(plan.Files.begin(), plan.Files.end(), "C:\\Game\\Data\\victim.txt"), plan.Files.end());

  ASSERT_TRUE(fs::DeleteFile("C:\\Game\\Data\\victim.txt"));
  ASSERT_TRUE(fs::RemoveDir("C:\\Game\\Data"));
  Link("C:\\Game\\Data", Victim());
  if (IsSkipped()) return;

  std::vector<UninstallStep> steps;
  EXPECT_FALSE(ExecuteUninstall(plan, [&steps](const UninstallStep& step, size_t, size_t) { steps.push_back(step); }));
  EXPECT_EQ(VictimFilesGone(), Strings{});
  const auto victim = std::find_if(steps.begin(), steps.end(),
                                   [](const UninstallStep& s) { return s.Path == "C:\\Game\\Data\\victim.txt"; });
  ASSERT_NE(victim, steps.end());
  EXPECT_EQ(victim->Result, UninstallStep::Outcome::Failed);
  EXPECT_EQ(victim->Reason, "a folder on the way is now a link or no folder");
}

}  // namespace
}  // namespace wux::test
