#pragma once
// What list, test and extract share: telling a set's folder from a single
// archive, the key options, the segment reader's questions on a terminal,
// and a segment reader set up for the command line.

#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/common/exit_code.h"
#include "archive/seg_compress.h"
#include "platform/temp_folder.h"
#include "platform/ui_port.h"

namespace wux::app {

// What a PATH argument names.
struct ArchiveInput {
  bool isSet = false;
  std::string display;   // the path as given, for messages
  std::string dir;       // a set: Windows path of the segments' folder
  std::string baseName;  // a set: base name of the segment files
  std::string file;      // a single archive: its Windows path
};

// A folder is a set (its segments named baseName.001, ...); a file is a
// single archive, or a set when it is one of the segments (its folder and
// base name are then used). Raises Exception naming the path otherwise.
ArchiveInput ResolveInput(const std::string& hostPath, const std::string& baseName);

struct KeyOptions {
  std::optional<int64_t> key;
  std::string keyFile;
};
// --key K and --key-file FILE (the key on its first line, so that it need
// not show in the process list).
void AddKeyOptions(CLI::App* command, KeyOptions& options);
// The key given, 0 when none. Raises CLI::ValidationError for a bad one.
int32_t ResolveKey(const KeyOptions& options, bool positiveOnly);

// Prints "wux NAME: message" and gives the usage-error exit code.
int UsageError(const std::string& command, const std::string& message);

// Runs body with the key given, or reports a bad key as a usage error.
int WithKey(const std::string& command, const KeyOptions& options, bool positiveOnly,
            const std::function<int(int32_t key)>& body);

// The mount dialog as a terminal question (Enter retries, q cancels) when
// interactive; otherwise every question is answered Cancel and the last
// dialog text is kept for the error message.
class CliUi : public UiPort {
public:
  explicit CliUi(bool interactive) : interactive_(interactive) {}
  std::string lastDialog;

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string&) override { return false; }
  bool ErrorOkCancel(const std::string& text) override;
  bool WarningNoAbort(const std::string&) override { return false; }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void ShowException(const std::string& message) override { ShowMessage(message); }
  void ProcessMessages() override {}
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

private:
  bool interactive_;
  bool terminated_ = false;
};

// A segment reader for a set named on the command line: no folder prompt,
// scratch files in a private temporary folder.
class SetReader {
public:
  // prompt: ask on the terminal for a missing segment (when there is one).
  SetReader(const ArchiveInput& input, bool prompt);
  TSegCompress& Seg() { return seg_; }
  // SegExpand; a refused mount becomes an Exception naming the segment,
  // any other failure one naming the set and what `where` gives (the entry
  // being expanded, say) when it gives something.
  void Run(TSegArcList& list, const std::function<std::string()>& where = {});

private:
  ArchiveInput input_;
  TempFolder scratch_;
  CliUi ui_;
  TSegCompress seg_;
};

// The host form of a Windows path, for messages.
std::string ShownPath(const std::string& windowsPath);

}  // namespace wux::app
