/*
 * Reads install.cfg into a SetupConfig: scalar keys from the "Setup - Main" section, two header
 * blocks, and five list sections whose values keep the order of their keys. Parsing starts from a
 * copy of the caller's defaults. An absent dither or header key keeps the default's value, while
 * the other scalar keys fall back to fixed values.
 */
#include "config/setup_config.h"

#include "platform/ini_file.h"

namespace wux {
namespace {

// Lists the section's keys in file order and reads each key's value, which is empty when missing;
// kKeyListBuffer is passed on to ReadSection.
std::vector<std::string> ReadList(const IniText& ini, const std::string& section) {
  std::vector<std::string> values;
  for (const std::string& key : ini.ReadSection(section, IniFile::kKeyListBuffer))
    values.push_back(ini.ReadString(section, key, ""));
  return values;
}

// Reads the key named prefix, then prefix followed by " Font Name", " Font Size", " Font Color"
// and " Font Shadow". An absent key keeps the field's current value.
void ReadHeader(const IniText& ini, const std::string& prefix, HeaderSettings& header) {
  header.text = ini.ReadString(kSetupSection, prefix, header.text);
  header.fontName = ini.ReadString(kSetupSection, prefix + " Font Name", header.fontName);
  header.fontSize = ini.ReadInteger(kSetupSection, prefix + " Font Size", header.fontSize);
  header.fontColor = ini.ReadInteger(kSetupSection, prefix + " Font Color", header.fontColor);
  header.fontShadow = ini.ReadInteger(kSetupSection, prefix + " Font Shadow", header.fontShadow);
}

}  // namespace

SetupConfig ReadSetupConfigFile(const std::string& fileName, const SetupConfig& defaults) {
  // The file's text is snapshotted once and then parsed from that snapshot.
  return ParseSetupConfig(IniFile(fileName).Snapshot(), defaults);
}

SetupConfig ParseSetupConfig(const IniText& ini, const SetupConfig& defaults) {
  SetupConfig c = defaults;
  // The lists are emptied so that they hold only the file's entries, never those in defaults.
  c.DirectoriesList.clear();
  c.FilesList.clear();
  c.DesktopList.clear();
  c.IniSetupList.clear();
  c.WorkStationList.clear();

  const std::string s = kSetupSection;
  c.InstallDisks = ini.ReadInteger(s, "Install Disks", 0);
  c.InstallDir = ini.ReadString(s, "Install Dir", "");
  c.IniFileName = ini.ReadString(s, "INI File", "");
  c.LaunchProgram = ini.ReadString(s, "Launch", "");
  c.FolderName = ini.ReadString(s, "Folder", "Accessories");
  c.AddToProgramFiles = ini.ReadBool(s, "Add to Program Files", false);
  c.ShowWarningScreen = ini.ReadBool(s, "Show Warning Screen", true);
  c.ShowReboot = ini.ReadBool(s, "Show Re-Boot", true);
  c.WorkStationPrompt = ini.ReadBool(s, "Work Station Prompt", false);
  c.BitmapFile = ini.ReadString(s, "Bitmap File", "");
  c.AlignCenter = ini.ReadBool(s, "Align Center", true);
  c.AlignLeft = ini.ReadBool(s, "Align Left", false);
  c.AlignRight = ini.ReadBool(s, "Align Right", false);
  c.DitherFrom = ini.ReadInteger(s, "Dither From", c.DitherFrom);
  c.DitherTo = ini.ReadInteger(s, "Dither To", c.DitherTo);
  ReadHeader(ini, "Header", c.Header);
  ReadHeader(ini, "Header2", c.Header2);

  c.DirectoriesList = ReadList(ini, "Directories");
  const auto fileKeys = ini.ReadSection("Files", IniFile::kKeyListBuffer);
  // The overwrite flag is keyed by the index of the file key, not by its name: the third key of
  // Files is looked up as "File #2" in "Files - OverWrite", and a true value appends "~X".
  for (size_t n = 0; n < fileKeys.size(); ++n) {
    const bool ask = ini.ReadBool("Files - OverWrite", "File #" + std::to_string(n), false);
    c.FilesList.push_back(ini.ReadString("Files", fileKeys[n], "") + (ask ? "~X" : "~"));
  }
  c.DesktopList = ReadList(ini, "Desktop");
  c.IniSetupList = ReadList(ini, "INI - Setup");
  c.WorkStationList = ReadList(ini, "WorkStation");
  return c;
}

}  // namespace wux
