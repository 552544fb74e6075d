// wux config [FILE]: the setup configuration as the setup program reads it,
// printed as one JSON object.

#include <iostream>

#include <nlohmann/json.hpp>

#include "app/wux/command.h"
#include "config/setup_config.h"
#include "install/entries.h"
#include "platform/code_page.h"
#include "platform/file_system.h"

namespace wux::app {
namespace {

// Strings from the config are in the ANSI code page, and the JSON output is UTF-8.
nlohmann::ordered_json Text(const std::string& ansi) { return AnsiToUtf8(ansi); }

nlohmann::ordered_json TextList(const std::vector<std::string>& list) {
  auto array = nlohmann::ordered_json::array();
  for (const auto& s : list) array.push_back(Text(s));
  return array;
}

// ordered_json keeps keys in insertion order, so the printed object follows the order of the
// assignments below.
nlohmann::ordered_json ToJson(const SetupConfig& c) {
  nlohmann::ordered_json j;
  j["InstallDisks"] = c.InstallDisks;
  j["InstallDir"] = Text(c.InstallDir);
  j["IniFileName"] = Text(c.IniFileName);
  j["LaunchProgram"] = Text(c.LaunchProgram);
  j["FolderName"] = Text(c.FolderName);
  j["AddToProgramFiles"] = c.AddToProgramFiles;
  j["ShowWarningScreen"] = c.ShowWarningScreen;
  j["ShowReboot"] = c.ShowReboot;
  j["WorkStationPrompt"] = c.WorkStationPrompt;
  j["BitmapFile"] = Text(c.BitmapFile);
  j["AlignCenter"] = c.AlignCenter;
  j["AlignLeft"] = c.AlignLeft;
  j["AlignRight"] = c.AlignRight;
  j["DitherFrom"] = c.DitherFrom;
  j["DitherTo"] = c.DitherTo;
  // Both headers have the same shape. Each gives five keys prefixed by its name: for Header these
  // are Header, HeaderFontName, HeaderFontSize, HeaderFontColor and HeaderFontShadow.
  for (const auto& [name, h] : {std::pair{"Header", &c.Header}, std::pair{"Header2", &c.Header2}}) {
    const std::string key = name;
    j[key] = Text(h->text);
    j[key + "FontName"] = Text(h->fontName);
    j[key + "FontSize"] = h->fontSize;
    j[key + "FontColor"] = h->fontColor;
    j[key + "FontShadow"] = h->fontShadow;
  }
  j["DirectoriesList"] = TextList(c.DirectoriesList);
  j["FilesList"] = TextList(c.FilesList);
  j["DesktopList"] = TextList(c.DesktopList);
  j["IniSetupList"] = TextList(c.IniSetupList);
  j["WorkStationList"] = TextList(c.WorkStationList);
  return j;
}

}  // namespace

void RegisterConfigCommand(CLI::App& app, ToolContext& context) {
  auto* command = app.add_subcommand("config", "Print install.cfg as the setup program reads it, as JSON");
  // The shared pointer keeps the option's target alive for the callback, which runs after parsing.
  auto file = std::make_shared<std::string>("install.cfg");
  command->add_option("file", *file, "Configuration file (default: install.cfg in the current folder)")
      ->type_name("FILE");
  context.Add(command, [file] {
    // The argument is a host path; the config reader is given its Windows form.
    const std::string path = fs::WindowsPathOf(*file);
    const SetupConfig config = ReadSetupConfigFile(path);
    std::cout << ToJson(config).dump(2) << "\n";
    // The JSON has already been printed and the exit code stays kExitOk; a missing install-folder
    // entry only adds a warning on standard error.
    if (!HasInstallDirEntry(config.DirectoriesList))
      std::cerr << "wux: warning: " << *file << ": section \"Directories\" has no \"" << kInstallDirMacro
                << "\" entry; the setup program leaves out install.exe, install.cfg and the uninstall log\n";
    return kExitOk;
  });
}

}  // namespace wux::app
