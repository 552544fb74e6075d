// wux test PATH [--key K]: expands every entry without writing a file and
// tests every checksum; lists each failure, and warns of entries the setup
// program would never reach.

#include <cstdio>
#include <iostream>

#include "app/common/progress_bar.h"
#include "app/wux/archive_input.h"
#include "app/wux/command.h"
#include "archive/archive_check.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/terminal_text.h"

namespace wux::app {
namespace {

// Counts across every archive of one run; only failures decide the exit code.
struct Tally {
  int entries = 0;
  int failures = 0;
  int warnings = 0;
};

// An entry past the archive's total size counts as a warning and is not counted as tested; an
// entry with an error counts as tested and failed, and any bytes after the last entry add one more
// failure for the archive.
void Report(const std::string& where, const ArchiveCheck& check, Tally& tally) {
  for (const auto& e : check.Entries) {
    const std::string name = TerminalText(AnsiToUtf8(e.Entry.Name));
    if (e.PastStop) {
      ++tally.warnings;
      std::cout << "warning: " << where << ": " << name
                << ": lies past the archive's total size; the setup program never expands it\n";
      continue;
    }
    ++tally.entries;
    if (!e.Error.empty()) {
      ++tally.failures;
      std::cout << where << ": " << name << ": " << AnsiToUtf8(e.Error) << "\n";
    }
  }
  if (check.TrailingBytes > 0) {
    ++tally.failures;
    std::cout << where << ": " << check.TrailingBytes << " bytes after the last entry\n";
  }
}

int Test(const std::string& path, const std::string& baseName, int32_t key, bool quiet) {
  const ArchiveInput input = ResolveInput(path, baseName);
  ProgressBar bar(!quiet);
  TCompress tester;
  tester.Key = key;
  Tally tally;
  // The bar's fraction is (archives done + entry header position / archive size) / archive count;
  // for the second of four archives, an entry at byte 5000 of 10000 gives (1 + 0.5) / 4 = 0.375; a
  // single file keeps total at 1.
  double done = 0, total = 1;
  // Starts at 1 and is always clamped to at least 1, so onEntry never divides by zero.
  int64_t archiveSize = 1;
  const auto onEntry = [&](const ListedEntry& e) {
    bar.Update((done + static_cast<double>(e.Info.HeaderPosition) / static_cast<double>(archiveSize)) / total,
               AnsiToUtf8(e.Name));
  };
  if (!input.isSet) {
    archiveSize = std::max<int64_t>(1, fs::FileSize(input.file));
    Report(path, CheckArchiveFile(tester, input.file, onEntry), tally);
  } else {
    SetReader reader(input, false);
    TSegCompress& seg = reader.Seg();
    std::vector<std::string> templates;
    seg.OnSegBeforeExpand = [&](TSegArcList& list) {
      for (const auto& arc : list) templates.push_back(arc->Template);
      total = std::max<double>(1, static_cast<double>(list.Count()));
    };
    // As in list, each target is replaced with "*", and the entries are checked from the scratch
    // copy.
    seg.OnCheckFile = [](std::string& target, TCProcessMode) { target = "*"; };
    seg.OnSegAfterArchive = [&](const TSegArcHeader& block, const std::string& templ) {
      // Refreshed for each archive before its check, because onEntry divides by the size of the
      // copy being checked.
      archiveSize = std::max<int64_t>(1, fs::FileSize(seg.TmpArchivePath()));
      const std::string where =
          path + ": archive " + std::to_string(block.Sequence + 1) + " (" + TerminalText(AnsiToUtf8(templ)) + ")";
      Report(where, CheckArchiveFile(tester, seg.TmpArchivePath(), onEntry), tally);
      done += 1;
    };
    TSegArcList list;
    reader.Run(list);
  }
  bar.Clear();
  // A quiet run stays silent only when nothing failed; with failures the summary still prints.
  if (!quiet || tally.failures)
    std::cout << tally.entries << " entries tested, " << tally.failures << " failures, " << tally.warnings
              << " warnings\n";
  // Warnings alone never change the exit code.
  return tally.failures ? kExitFailed : kExitOk;
}

}  // namespace

void RegisterTestCommand(CLI::App& app, ToolContext& context) {
  auto* command = app.add_subcommand("test", "Test every entry of a set or an archive without writing files");
  struct Options {
    std::string path;
    std::string baseName;
    KeyOptions key;
  };
  auto options = std::make_shared<Options>();
  command->add_option("path", options->path, "A set's folder, one of its segments, or one archive file")
      ->type_name("PATH")
      ->required();
  command->add_option("--base-name", options->baseName, "Base name of the segment files (default: wuxsetup)");
  AddKeyOptions(command, options->key);
  context.Add(command, [options, &context] {
    return WithKey("test", options->key, false,
                   [&](int32_t key) { return Test(options->path, options->baseName, key, context.quiet); });
  });
}

}  // namespace wux::app
