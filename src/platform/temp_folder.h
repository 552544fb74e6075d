#pragma once
// A scratch folder on the host, removed with everything in it when the
// object goes away; and a test host built on one.

#include <memory>
#include <string>

#include "platform/host.h"

namespace wux {

class TempFolder {
public:
  explicit TempFolder(const std::string& tag = "wux");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& HostPath() const { return path_; }

private:
  std::string path_;
};

// A fresh prefix in a scratch folder, made the process's host while the
// object lives: C: is <scratch>/drive_c, Z: the host root, current folder C:\;
// its Windows folder C:\WINDOWS holds Temp, Desktop and Start Menu\Programs.
class TempHost {
public:
  TempHost();
  const std::string& Prefix() const { return folder_.HostPath(); }
  // The host path of a Windows path in this prefix.
  std::string Host(const std::string& windowsPath) const;
  // Writes or reads a whole file by Windows path (test fixtures).
  void WriteFile(const std::string& windowsPath, const std::string& bytes) const;
  std::string ReadFile(const std::string& windowsPath) const;

private:
  TempFolder folder_;
  std::unique_ptr<ScopedHost> scope_;
};

}  // namespace wux
