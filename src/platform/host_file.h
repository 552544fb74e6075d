#pragma once
// Files of this computer named by host paths: what the programs read and
// write beside the Windows world they install into (logs, answers files,
// key files). Host paths are UTF-8 on every system; on Windows they are
// opened by their UTF-16 names, never through the ANSI code page.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host_path.h"
#include "platform/text_output.h"

namespace wux {

// A host file written as text: created, or emptied when it exists. What is
// written reaches the file when it is flushed or closed.
class HostOutputFile final : public TextOutput {
public:
  // Raises EFCreateError "Cannot create file <hostPath>".
  explicit HostOutputFile(const std::string& hostPath);
  void Write(std::string_view text) override;
  void Flush() override;

private:
  std::unique_ptr<std::FILE, detail::CloseHostFile> file_;
};

// The whole of a host file into `bytes`; false when it is missing, cannot
// be read, or is longer than maxBytes.
bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::string& bytes);
// Replaces a host file by `bytes`; false when it cannot be written.
bool WriteHostFile(const std::string& hostPath, std::string_view bytes);
// Whether a host path names an existing file (not a folder).
bool HostFileExists(const std::string& hostPath);

}  // namespace wux
