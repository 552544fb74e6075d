// wux extract PATH [-d OUT] [--flat] [--key K] [--no-prompt] [-j N]: writes
// every file of a set or an archive under OUT, never outside it.

#include <iostream>

#include "app/common/progress_bar.h"
#include "app/wux/archive_input.h"
#include "app/wux/command.h"
#include "archive/safe_names.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/terminal_text.h"

namespace wux::app {
namespace {

struct ExtractOptions {
  std::string path;
  std::string out = ".";
  std::string baseName;
  bool flat = false;
  bool noPrompt = false;
  KeyOptions key;
  int jobs = DefaultJobs();
};

// Where each entry goes, and what to undo when an entry fails.
class Placement {
public:
  Placement(const ExtractOptions& options, std::string outDir, ProgressBar& bar)
      : options_(options), outDir_(IncludeTrailingBackslash(outDir)), bar_(bar) {}

  // OnCheckFile: the target given is the stored name (TargetPath is empty).
  void Check(std::string& target) {
    const std::string stored = target;
    current_.clear();
    currentName_ = TerminalText(AnsiToUtf8(stored));
    ++started_;
    if (const std::string why = UnsafeNameReason(stored); !why.empty()) {
      bar_.Clear();
      std::cerr << "wux extract: " << options_.path << ": " << currentName_ << ": refused: " << why << "\n";
      ++refused_;
      target.clear();
      return;
    }
    target = outDir_ + (options_.flat ? ExtractFileName(stored) : stored);
    current_ = target;
    Progress(0);
  }
  // OnStreamUse: an entry that passed its checksum but whose decoder did
  // not end on the last byte of its data is written with a warning.
  void CheckStreamUse(const StreamUse& use) {
    const std::string problem = EntryDataProblem(use);
    if (problem.empty()) return;
    bar_.Clear();
    std::cerr << "wux extract: warning: " << options_.path << ": " << currentName_ << ": " << problem
              << "; the file may be damaged\n";
    ++warnings_;
  }
  void Progress(int32_t percent) {
    bar_.Update((std::max(0, started_ - 1) + percent / 100.0) / std::max(1, total_), currentName_);
  }
  // The entry in hand is complete (or there is none).
  void Settled() {
    current_.clear();
    currentName_.clear();
  }
  // After a failure: the file of the failed entry goes, so that no
  // half-written file is left looking like a good one.
  void Undo() {
    if (!current_.empty()) fs::DeleteFile(current_);
  }
  std::string CurrentName() const { return currentName_; }
  void SetTotal(int total) { total_ = total; }
  int Written() const { return started_ - refused_; }
  int Refused() const { return refused_; }
  int Warnings() const { return warnings_; }

private:
  const ExtractOptions& options_;
  std::string outDir_;
  ProgressBar& bar_;
  std::string current_;
  std::string currentName_;
  int started_ = 0;
  int refused_ = 0;
  int warnings_ = 0;
  int total_ = 1;
};

void Configure(TCompress& c, Placement& place, int32_t key, int jobs) {
  c.Key = key;
  c.Threads = jobs;
  c.MakeDirectories = true;
  c.CheckSpaceBeforeExpand = true;
  c.ExceptionOnFileError = true;
  c.SetTargetPath("");
  c.OnCheckFile = [&place](std::string& target, TCProcessMode) { place.Check(target); };
  c.OnShowProgress = [&place](int32_t& percent) { place.Progress(percent); };
  c.OnStreamUse = [&place](const std::string&, const StreamUse& use) { place.CheckStreamUse(use); };
}

int Extract(const ExtractOptions& options, int32_t key, bool quiet) {
  const ArchiveInput input = ResolveInput(options.path, options.baseName);
  const std::string out = fs::WindowsPathOf(options.out);
  if (!fs::ForceDirectories(out)) throw Utf8Error<Exception>(options.out + ": cannot create the folder");
  ProgressBar bar(!quiet);
  Placement place(options, out, bar);
  // Nothing else is expected to write into OUT while the files arrive (the
  // set's own folder, where a missing segment may appear, is not covered).
  const fs::FolderListingScope listings(out);
  try {
    if (!input.isSet) {
      TCompress c;
      Configure(c, place, key, options.jobs);
      std::vector<ListedEntry> entries;
      c.ListArchive(input.file, entries);
      place.SetTotal(static_cast<int>(entries.size()));
      c.ExpandArchive(input.file, nullptr);
    } else {
      SetReader reader(input, !options.noPrompt);
      TSegCompress& seg = reader.Seg();
      Configure(seg, place, key, options.jobs);
      seg.OnSegBeforeExpand = [&](TSegArcList& list) {
        int total = 0;
        for (auto& arc : list) {
          arc->TemplateDir.clear();  // the stored names go under OUT instead
          total += static_cast<int>(arc->Files.size());
        }
        place.SetTotal(total);
      };
      seg.OnSegAfterArchive = [&](const TSegArcHeader&, const std::string&) { place.Settled(); };
      TSegArcList list;
      reader.Run(list, [&] { return place.CurrentName(); });
    }
  } catch (const Exception& e) {
    place.Undo();
    bar.Clear();
    if (input.isSet) throw;
    const std::string name = place.CurrentName();
    throw Utf8Error<Exception>(options.path + ": " + (name.empty() ? "" : name + ": ") + Utf8Message(e));
  }
  bar.Clear();
  if (!quiet) {
    std::cerr << "extracted " << place.Written() << " files into " << options.out;
    if (place.Warnings()) std::cerr << " (" << place.Warnings() << " with warnings)";
    std::cerr << "\n";
  }
  return place.Refused() ? kExitFailed : kExitOk;
}

}  // namespace

void RegisterExtractCommand(CLI::App& app, ToolContext& context) {
  auto* command = app.add_subcommand("extract", "Extract every file of a set or an archive into a folder");
  auto options = std::make_shared<ExtractOptions>();
  command->add_option("path", options->path, "A set's folder, one of its segments, or one archive file")
      ->type_name("PATH")
      ->required();
  command->add_option("-d,--dir", options->out, "Output folder (default: the current folder)")->type_name("DIR");
  command->add_option("--base-name", options->baseName, "Base name of the segment files (default: wuxsetup)");
  command->add_flag("--flat", options->flat, "Put every file under its bare name, as the setup program does");
  command->add_flag("--no-prompt", options->noPrompt, "Fail instead of asking for a missing segment");
  command->add_option("-j,--jobs", options->jobs, "Entries decoded at once (default: the number of cores)")
      ->check(CLI::Range(1, 64));
  AddKeyOptions(command, options->key);
  context.Add(command, [options, &context] {
    return WithKey("extract", options->key, false, [&](int32_t key) { return Extract(*options, key, context.quiet); });
  });
}

}  // namespace wux::app
