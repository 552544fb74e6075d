// The test host over a scratch folder; its files go through the platform's
// own file streams, so fixtures are written and read by Windows path the same
// way on every host.
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"

namespace wux {

TempHost::TempHost() : folder_("wux-host") {
  scope_ = std::make_unique<ScopedHost>(MakeHostEnvironment(folder_.HostPath()));
  // The Windows folder of a prefix made before profiles, with its Temp and
  // shell folders.
  const std::string windows = fs::WindowsDirectory();
  for (const char* folder : {"\\Temp", "\\Desktop", "\\Start Menu\\Programs"}) fs::ForceDirectories(windows + folder);
}

std::string TempHost::Host(const std::string& windowsPath) const { return fs::HostPath(windowsPath); }

void TempHost::WriteFile(const std::string& windowsPath, const std::string& bytes) const {
  const std::string folder = windowsPath.substr(0, windowsPath.rfind('\\') + 1);
  if (!folder.empty()) fs::ForceDirectories(folder);
  FileStream out(windowsPath, fmCreate);
  out.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string TempHost::ReadFile(const std::string& windowsPath) const {
  FileStream in(windowsPath, fmOpenRead | fmShareDenyNone);
  std::string bytes(static_cast<size_t>(in.Size()), '\0');
  in.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

}  // namespace wux
