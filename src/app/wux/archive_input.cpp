/*
 * Turns a command-line PATH into either a segment set (a folder plus a base name) or a single
 * archive file, by checking for a folder and then reading a file's first four bytes. It also reads
 * the key from --key or from the first line of --key-file and checks its range, and lets the
 * segment reader ask its questions on a terminal. SetReader hands a CliUi to a TSegCompress and
 * points it at the set's folder, its base name and a private scratch folder. Run then expands the
 * set and turns failures into messages naming either the set or, for a refused mount, the segment
 * the reader was at, quoting the first line of the dialog CliUi recorded.
 */
#include "app/wux/archive_input.h"

#include <iostream>
#include <limits>

#include "archive/compress_errors.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/host_file.h"
#include "platform/terminal_text.h"

namespace wux::app {

std::string ShownPath(const std::string& windowsPath) {
  const auto host = fs::TryHostPath(windowsPath);
  // Prefers the host form; when there is none, the Windows path itself is shown, converted from
  // the ANSI code page to UTF-8.
  return host ? *host : AnsiToUtf8(windowsPath);
}

ArchiveInput ResolveInput(const std::string& hostPath, const std::string& baseName) {
  ArchiveInput in;
  in.display = hostPath;
  // Every later check and stored path uses the Windows form, while display keeps the path as given
  // for messages.
  const std::string path = fs::WindowsPathOf(hostPath);
  if (fs::DirectoryExists(path)) {
    in.isSet = true;
    in.dir = path;
    // An empty --base-name falls back to wuxsetup, so a folder is accepted only when it holds
    // wuxsetup.001, or NAME.001 for --base-name NAME.
    in.baseName = baseName.empty() ? "wuxsetup" : baseName;
    const std::string first = IncludeTrailingBackslash(path) + in.baseName + ".001";
    if (!fs::FileExists(first))
      throw Utf8Error<Exception>(hostPath + ": no segment " + in.baseName + ".001 in this folder (see --base-name)");
    return in;
  }
  if (!fs::FileExists(path)) throw Utf8Error<Exception>(hostPath + ": no such file or folder");
  // Zero-filled, so bytes that are not read stay zero.
  char magic[4] = {};
  {
    // The inner block closes the probe stream before the path is returned.
    FileStream probe(path, fmOpenRead | fmShareDenyWrite);
    probe.Read(magic, 4);
  }
  if (std::string(magic, 4) == "SSeg") {
    in.isSet = true;
    in.dir = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);
    // The base name is the file name up to its last dot: wuxsetup.003 gives wuxsetup. A name
    // without a dot makes rfind return npos, and substr then keeps the whole name.
    in.baseName = !baseName.empty() ? baseName : name.substr(0, name.rfind('.'));
    return in;
  }
  // Only a KPAK file becomes a single archive; any other first four bytes are refused.
  if (std::string(magic, 4) != "KPAK")
    throw Utf8Error<Exception>(hostPath + ": " + kMsgInvalidHeader +
                               " (neither a KPAK archive nor a segment of a set)");
  in.file = path;
  return in;
}

void AddKeyOptions(CLI::App* command, KeyOptions& options) {
  command->add_option("--key", options.key, "Key of locked entries (note: visible to other users; see --key-file)");
  command->add_option("--key-file", options.keyFile, "File whose first line holds the key")
      ->type_name("FILE")
      ->excludes("--key");
}

int32_t ResolveKey(const KeyOptions& options, bool positiveOnly) {
  std::optional<int64_t> key = options.key;
  // When given, the key file replaces --key. At most 4096 bytes are read, and only the text up to
  // the first newline counts.
  if (!options.keyFile.empty()) {
    constexpr size_t kMaxKeyFileBytes = 4096;
    std::string text;
    if (!ReadHostFile(options.keyFile, kMaxKeyFileBytes, text) || text.empty())
      throw Utf8Error<Exception>(options.keyFile + ": cannot read the key");
    const std::string line = text.substr(0, text.find('\n'));
    try {
      size_t used = 0;
      key = std::stoll(line, &used);
      // A number followed by anything other than spaces, tabs or carriage returns, such as
      // "12abc", is treated like a non-number. An empty first line makes stoll itself throw.
      if (line.find_first_not_of(" \t\r", used) != std::string::npos) throw std::invalid_argument(line);
    } catch (const std::exception&) {
      // Out-of-range errors from stoll land here as well.
      throw CLI::ValidationError("--key-file", "the key must be a whole number");
    }
  }
  if (!key) return 0;
  // With positiveOnly the range is 1 to 2147483647, so 0 and negatives are refused; otherwise any
  // 32-bit value is allowed.
  const int64_t low = positiveOnly ? 1 : std::numeric_limits<int32_t>::min();
  if (*key < low || *key > std::numeric_limits<int32_t>::max())
    throw CLI::ValidationError(
        "--key", positiveOnly ? "the key must be between 1 and 2147483647" : "the key must be a 32-bit number");
  return static_cast<int32_t>(*key);
}

int UsageError(const std::string& command, const std::string& message) {
  std::cerr << "wux " << command << ": " << message << "\n";
  return kExitUsage;
}

int WithKey(const std::string& command, const KeyOptions& options, bool positiveOnly,
            const std::function<int(int32_t key)>& body) {
  int32_t key = 0;
  try {
    // Only a bad key becomes a usage error; exceptions thrown by body pass through unchanged.
    key = ResolveKey(options, positiveOnly);
  } catch (const CLI::ValidationError& e) {
    return UsageError(command, e.what());
  }
  return body(key);
}

void CliUi::ShowMessage(const std::string& text) {
  std::cerr << TerminalText(AnsiToUtf8(text), TextLayout::Lines) << "\n";
}

bool CliUi::ErrorOkCancel(const std::string& text) {
  // Recorded even when not interactive, so that SetReader::Run can quote it after the reader gives
  // up.
  lastDialog = text;
  if (!interactive_) return false;
  std::string shown = AnsiToUtf8(text);
  // Each "\n\r" pair is collapsed into one newline before layout.
  for (size_t at; (at = shown.find("\n\r")) != std::string::npos;) shown.replace(at, 2, "\n");
  std::cerr << "\n" << TerminalText(shown, TextLayout::Lines) << "\n[Enter] try again, [q] cancel: " << std::flush;
  std::string answer;
  // End of input on standard input counts as cancel.
  if (!std::getline(std::cin, answer)) return false;
  // An empty answer, or one not starting with q or Q, means try again.
  return answer.empty() || (answer[0] != 'q' && answer[0] != 'Q');
}

SetReader::SetReader(const ArchiveInput& input, bool prompt)
    : input_(input), scratch_("wux-set"), ui_(prompt && IsTerminal(0) && IsTerminal(2)), seg_(ui_) {
  seg_.SegPopUp = false;
  seg_.SetSegDir(input.dir);
  seg_.SetSegBaseName(input.baseName);
  // Scratch files go in scratch_, converted to the Windows form like the other reader paths.
  seg_.SetSegTmpDir(fs::WindowsPathOf(scratch_.HostPath()));
}

void SetReader::Run(TSegArcList& list, const std::function<std::string()>& where) {
  try {
    seg_.SegExpand(list);
  } catch (const ESegError& e) {
    // An aborted reader with a recorded dialog means a mount was refused, either by the user or by
    // the non-interactive UI. The message then names the segment path and the first line of the
    // dialog.
    if (seg_.SegAborted() && !ui_.lastDialog.empty()) {
      const std::string dialog = ui_.lastDialog.substr(0, ui_.lastDialog.find('\n'));
      throw Utf8Error<Exception>(ShownPath(seg_.SegPath()) + ": " + AnsiToUtf8(dialog));
    }
    // Other segment errors name only the set as given, without the detail from where.
    throw Utf8Error<Exception>(input_.display + ": " + Utf8Message(e));
  } catch (const Exception& e) {
    // where may be empty or return nothing. The message is then "PATH: message" rather than "PATH:
    // entry: message".
    const std::string detail = where ? where() : std::string();
    throw Utf8Error<Exception>(input_.display + ": " + (detail.empty() ? "" : detail + ": ") + Utf8Message(e));
  }
}

}  // namespace wux::app
