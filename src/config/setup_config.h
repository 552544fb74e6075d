#pragma once
// The setup configuration: what install.cfg says about one install set, as
// the setup program reads it once at start-up.

#include <cstdint>
#include <string>
#include <vector>

namespace wux {

class IniText;

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
constexpr int32_t clBlack = 0x000000;
constexpr int32_t clWhite = 0xFFFFFF;
constexpr int32_t clBlue = 0xFF0000;

// The built-in text of the second header line, crediting the setup program.
inline constexpr char kBuiltInHeader2[] = "Installed with WUX Setup - the open installer for WUX install sets";

struct HeaderSettings {
  std::string text;
  std::string fontName;
  int32_t fontSize = 0;  // points
  int32_t fontColor = clBlack;
  int32_t fontShadow = clWhite;
};

struct SetupConfig {
  // Section "Setup - Main", in the order the keys are read.
  int32_t InstallDisks = 0;
  std::string InstallDir;
  std::string IniFileName;
  std::string LaunchProgram;
  std::string FolderName = "Accessories";
  bool AddToProgramFiles = false;
  bool ShowWarningScreen = true;
  bool ShowReboot = true;
  bool WorkStationPrompt = false;
  std::string BitmapFile;
  bool AlignCenter = true;
  bool AlignLeft = false;
  bool AlignRight = false;
  // The look of the main screen: its background gradient and its two header
  // lines. An absent key keeps the value held when the key is read, which
  // starts out as the default below.
  int32_t DitherFrom = clBlue;
  int32_t DitherTo = clBlack;
  HeaderSettings Header{"WUX - Tidal Setup Forge 32Bit", "Impact", 26, clBlack, clWhite};
  HeaderSettings Header2{kBuiltInHeader2, "Times New Roman", 10, clBlack, clWhite};

  // List sections, values in the order of their keys.
  std::vector<std::string> DirectoriesList;
  std::vector<std::string> FilesList;  // each value with "~X" or "~" appended
  std::vector<std::string> DesktopList;
  std::vector<std::string> IniSetupList;
  std::vector<std::string> WorkStationList;
};

inline constexpr char kSetupSection[] = "Setup - Main";
inline constexpr char kConfigFileName[] = "install.cfg";

// Reads a configuration file (a Windows path). A missing or unreadable file
// gives `defaults` unchanged with empty lists; `defaults` carries the current
// values of the applied settings.
SetupConfig ReadSetupConfigFile(const std::string& fileName, const SetupConfig& defaults = SetupConfig{});
// The same from the text of such a file, read once.
SetupConfig ParseSetupConfig(const IniText& ini, const SetupConfig& defaults = SetupConfig{});

}  // namespace wux
