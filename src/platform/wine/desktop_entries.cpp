// freedesktop menu entries for the shortcuts of the Start Menu, written
// where Wine's menu builder writes them:
//   <Start Menu>\Programs\F\N.lnk -> $XDG_DATA_HOME/applications/wine/Programs/F/N.desktop
// with the icon as $XDG_DATA_HOME/icons/hicolor/SxS/apps/<icon name>.png, and
// the menu file $XDG_CONFIG_HOME/menus/applications-merged/wine-Programs-F-N.menu
// that files the entry under Wine > Programs > F (the folders' names in
// $XDG_DATA_HOME/desktop-directories/wine-*.directory, shared with Wine and
// left in place).

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/code_page.h"
#include "platform/desktop_menu.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/host.h"
#include "platform/shell_folders.h"

namespace wux {
namespace {

namespace sfs = std::filesystem;

std::unique_ptr<IconConverter>& Converter() {
  static std::unique_ptr<IconConverter> converter;
  return converter;
}

std::string DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

std::string ConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config";
}

std::string MergedMenus() { return ConfigHome() + "/menus/applications-merged"; }

// The shortcut's path below the Start Menu, in host form without ".lnk"
// ("Programs/WUX Demo/WUX Demo"); nothing for a shortcut elsewhere or with
// a name that is no plain file name on the host.
std::optional<std::string> MenuPathOf(const std::string& linkFile) {
  const std::string root = HostShellFolders().startMenu + "\\";
  if (linkFile.size() <= root.size() || !AnsiSameText(linkFile.substr(0, root.size()), root)) return std::nullopt;
  std::string rest = linkFile.substr(root.size());
  if (rest.size() > 4 && AnsiSameText(rest.substr(rest.size() - 4), ".lnk")) rest.resize(rest.size() - 4);
  std::string out;
  std::string part;
  const auto flush = [&]() -> bool {
    if (part.empty()) return true;  // doubled backslashes collapse
    if (part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    out += (out.empty() ? "" : "/") + AnsiToUtf8(part);
    part.clear();
    return true;
  };
  for (char c : rest) {
    if (c != '\\') {
      part += c;
    } else if (!flush()) {
      return std::nullopt;
    }
  }
  if (!flush() || out.empty()) return std::nullopt;
  return out;
}

std::string DesktopFileOf(const std::string& menuPath) {
  return DataHome() + "/applications/wine/" + menuPath + ".desktop";
}

std::vector<std::string> PartsOf(const std::string& menuPath) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash; (slash = menuPath.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(menuPath.substr(start, slash - start));
  parts.push_back(menuPath.substr(start));
  return parts;
}

// The menu name of the first `count` parts: "wine-Programs-F"; the
// desktop-file id of the entry is that of all parts plus ".desktop".
std::string MenuId(const std::vector<std::string>& parts, size_t count) {
  std::string id = "wine";
  for (size_t i = 0; i < count; ++i) id += "-" + parts[i];
  return id;
}

std::string MenuFileOf(const std::string& menuPath) {
  const std::vector<std::string> parts = PartsOf(menuPath);
  return MergedMenus() + "/" + MenuId(parts, parts.size()) + ".menu";
}

std::string XmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Applications > Wine > each folder of the path, holding the entry.
std::string MenuXml(const std::vector<std::string>& parts) {
  std::string xml =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      "\"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n";
  std::vector<std::string> levels = {"wine-wine"};
  for (size_t i = 1; i < parts.size(); ++i) levels.push_back(MenuId(parts, i));
  for (const std::string& level : levels)
    xml += "  <Menu>\n    <Name>" + XmlText(level) + "</Name>\n    <Directory>" + XmlText(level) +
           ".directory</Directory>\n";
  xml += "    <Include>\n      <Filename>" + XmlText(MenuId(parts, parts.size())) +
         ".desktop</Filename>\n    </Include>\n";
  for (size_t i = 0; i < levels.size(); ++i) xml += "  </Menu>\n";
  return xml + "</Menu>\n";
}

// One icon name per shortcut of a prefix, so that removing the shortcut
// finds its icons again: made from the shortcut's path in its one written
// form (doubled backslashes collapsed), however it was spelt.
std::string IconNameOf(const std::string& linkFile) {
  uint64_t hash = 1469598103934665603ull;
  for (char c : Host().prefix + '\n' + AnsiUpperCase(fs::ExpandFileName(linkFile))) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("wux-") + hex;
}

std::string IconsRoot() { return DataHome() + "/icons/hicolor"; }
std::string IconFileOf(const std::string& iconName, int size) {
  return IconsRoot() + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + iconName + ".png";
}

// A value of a .desktop "string" key.
std::string EscapeValue(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

// One argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, and "%" doubled (field codes).
std::string ExecArgument(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string ExecLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& arg : argv) line += (line.empty() ? "" : " ") + ExecArgument(arg);
  return EscapeValue(line);
}

bool HasControlCharacters(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

std::vector<std::string> WriteIcons(const MenuEntry& entry, const std::string& iconName) {
  std::vector<std::string> written;
  const auto hostIcon = entry.IconFile.empty() ? std::nullopt : fs::TryHostPath(entry.IconFile);
  if (!Converter() || !hostIcon || !fs::FileExists(entry.IconFile)) return written;
  const auto pathFor = [&iconName](int size) {
    const std::string png = IconFileOf(iconName, size);
    std::error_code ec;
    sfs::create_directories(sfs::path(png).parent_path(), ec);
    return png;
  };
  for (int size : Converter()->WritePngs(*hostIcon, pathFor)) written.push_back(IconFileOf(iconName, size));
  return written;
}

// Writes a whole file through a temporary one, so that no half-written
// file is left; creates the folder.
bool WriteWhole(const std::string& path, const std::string& text) {
  const std::string temp = path + ".wux-new";
  std::error_code ec;
  sfs::create_directories(sfs::path(path).parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) sfs::rename(temp, path, ec);
  if (ec) sfs::remove(temp, ec);
  return !ec;
}

// The names the menu shows for Wine's folder and the shortcut's folders,
// unless they are there already.
void WriteFolderNames(const std::vector<std::string>& parts) {
  const std::string folder = DataHome() + "/desktop-directories/";
  const auto write = [&folder](const std::string& id, const std::string& name, const char* icon) {
    std::error_code ec;
    const std::string path = folder + id + ".directory";
    if (!sfs::exists(path, ec))
      WriteWhole(path, "[Desktop Entry]\nType=Directory\nName=" + EscapeValue(name) + "\nIcon=" + icon + "\n");
  };
  write("wine-wine", "Wine", "wine");
  for (size_t i = 1; i < parts.size(); ++i) write(MenuId(parts, i), parts[i - 1], "folder");
}

}  // namespace

void SetIconConverter(std::unique_ptr<IconConverter> converter) { Converter() = std::move(converter); }

std::vector<std::string> WriteMenuEntry(const MenuEntry& entry) {
  const auto menuPath = MenuPathOf(entry.LinkFile);
  if (!menuPath || entry.Name.empty() || HasControlCharacters(entry.Name) || HasControlCharacters(entry.LinkFile))
    return {};
  std::vector<std::string> argv = entry.Command;
  if (argv.empty()) {
    const auto target = fs::TryHostPath(entry.Target);
    if (!target) return {};
    argv = {"env", "WINEPREFIX=" + Host().prefix, "wine", "start", "/unix", *target};
  }
  const std::string iconName = IconNameOf(entry.LinkFile);
  std::vector<std::string> written = WriteIcons(entry, iconName);

  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeValue(AnsiToUtf8(entry.Name)) + "\n";
  text += "Exec=" + ExecLine(argv) + "\n";
  if (!entry.WorkFolder.empty())
    if (const auto work = fs::TryHostPath(entry.WorkFolder); work && fs::DirectoryExists(entry.WorkFolder))
      text += "Path=" + EscapeValue(*work) + "\n";
  if (!written.empty()) text += "Icon=" + iconName + "\n";
  text += "StartupNotify=true\n";

  const std::string file = DesktopFileOf(*menuPath);
  const std::string menuFile = MenuFileOf(*menuPath);
  if (!WriteWhole(file, text) || !WriteWhole(menuFile, MenuXml(PartsOf(*menuPath)))) {
    std::error_code ec;
    for (const std::string& f : written) sfs::remove(f, ec);
    sfs::remove(file, ec);
    return {};
  }
  WriteFolderNames(PartsOf(*menuPath));
  written.push_back(file);
  written.push_back(menuFile);
  return written;
}

std::vector<std::string> MenuFilesOf(const std::string& linkFile) {
  std::vector<std::string> files;
  const auto menuPath = MenuPathOf(linkFile);
  if (!menuPath) return files;
  std::error_code ec;
  const std::string iconName = IconNameOf(linkFile);
  for (const auto& sizeFolder : sfs::directory_iterator(IconsRoot(), ec)) {
    const sfs::path png = sizeFolder.path() / "apps" / (iconName + ".png");
    if (sfs::is_regular_file(png, ec)) files.push_back(png.string());
  }
  std::sort(files.begin(), files.end());
  if (const std::string desktop = DesktopFileOf(*menuPath); sfs::is_regular_file(desktop, ec)) files.push_back(desktop);
  if (const std::string menu = MenuFileOf(*menuPath); sfs::is_regular_file(menu, ec)) files.push_back(menu);
  return files;
}

std::vector<std::string> MenuFilesOfCommand(const MenuEntry& entry) {
  const auto menuPath = MenuPathOf(entry.LinkFile);
  if (!menuPath || entry.Command.size() < 2) return {};
  constexpr std::streamsize kLargestEntry = 64 * 1024;
  std::ifstream in(DesktopFileOf(*menuPath), std::ios::binary);
  std::string text(kLargestEntry, '\0');
  in.read(text.data(), kLargestEntry);
  text.resize(static_cast<size_t>(in.gcount()));
  const std::string arguments =
      " " + ExecLine(std::vector<std::string>(entry.Command.begin() + 1, entry.Command.end())) + "\n";
  const size_t exec = text.find("\nExec=");
  const size_t end = exec == std::string::npos ? exec : text.find('\n', exec + 1);
  if (end == std::string::npos || end + 1 < exec + arguments.size() ||
      text.compare(end + 1 - arguments.size(), arguments.size(), arguments) != 0)
    return {};
  return MenuFilesOf(entry.LinkFile);
}

bool RemoveMenuFile(const std::string& hostPath) {
  const sfs::path file = sfs::path(hostPath).lexically_normal();
  const sfs::path menu = sfs::path(DataHome()) / "applications" / "wine";
  const auto inside = [&file](const sfs::path& folder) {
    const sfs::path rel = file.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
  };
  // Only what this module writes is removed, from below the folder it writes
  // it into, and never through a link on the way.
  const bool menuFile =
      inside(MergedMenus()) && file.filename().string().rfind("wine-", 0) == 0 && file.extension() == ".menu";
  const std::string root = inside(menu) ? menu.string() : inside(IconsRoot()) ? IconsRoot() : MergedMenus();
  if (!inside(menu) && !inside(IconsRoot()) && !menuFile) return false;
  if (fs::DeleteHostFileBelow(root, file.string()) != fs::Removal::Removed) return false;
  // Folders of the menu that the removal left empty go too, up to the
  // "wine" folder of the applications menu.
  if (inside(menu))
    for (sfs::path folder = file.parent_path(); folder != menu; folder = folder.parent_path())
      if (fs::RemoveHostDirBelow(menu.string(), folder.string()) != fs::Removal::Removed) break;
  return true;
}

}  // namespace wux
