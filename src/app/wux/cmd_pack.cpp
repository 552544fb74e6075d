// wux pack -o OUTDIR [options] SOURCE...: builds an install set, one
// archive per SOURCE folder, cut into segments, with install.cfg and the
// setup program beside them.

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include "app/common/progress_bar.h"
#include "app/wux/archive_input.h"
#include "app/wux/command.h"
#include "app/wux/setup_program.h"
#include "archive/folder_members.h"
#include "archive/safe_names.h"
#include "archive/seg_format.h"
#include "archive/set_writer.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"
#include "platform/terminal_text.h"

namespace wux::app {
namespace {

struct PackOptions {
  std::string out;
  std::string method = "lh5";
  int64_t segmentSize = 1440000;
  std::string baseName = "wuxsetup";
  std::string setup;
  bool noSetup = false;
  std::vector<std::string> sources;
  KeyOptions key;
  int jobs = DefaultJobs();
};

const std::map<std::string, TCompressionMethod> kMethods = {{"lh5", TCompressionMethod::coLZH5},
                                                            {"lh1", TCompressionMethod::coLZH},
                                                            {"rle", TCompressionMethod::coRLE},
                                                            {"none", TCompressionMethod::coNone}};

// The Windows path of the install.exe to put into the set: --setup, else the
// first PE32 program of the usual places; raises an error that names each
// place looked at and the two ways out when there is none.
std::string FindSetupProgram(const PackOptions& options) {
  if (!options.setup.empty()) {
    const std::string given = fs::WindowsPathOf(options.setup);
    if (const auto fault = SetupProgramFault(given))
      throw Utf8Error<Exception>("--setup " + options.setup + ": " + *fault +
                                 "; a set needs the 32-bit Windows install.exe");
    return given;
  }
  std::string looked;
  for (const std::string& candidate : SetupProgramCandidates()) {
    const auto fault = SetupProgramFault(candidate);
    if (!fault) return candidate;
    looked += "\n  " + fs::TryHostPath(candidate).value_or(AnsiToUtf8(candidate)) + ": " + *fault;
  }
  throw Utf8Error<Exception>("no 32-bit Windows setup program to put into the set as install.exe; looked at:" + looked +
                             "\nGive one with --setup FILE, or write the set without one with --no-setup");
}

bool IsSegment(const std::string& path) {
  try {
    FileStream probe(path, fmOpenRead | fmShareDenyWrite);
    char id[4] = {};
    return probe.Read(id, 4) == 4 && std::string(id, 4) == "SSeg";
  } catch (const Exception&) {
    return false;
  }
}

// Segments of an earlier, longer set of the same name would follow the new
// ones; they go.
int RemoveStaleSegments(const std::string& outDir, const std::string& base, size_t written) {
  int removed = 0;
  for (size_t n = written + 1; n <= UINT16_MAX; ++n) {
    const std::string path = IncludeTrailingBackslash(outDir) + SegmentFileName(base, "", static_cast<uint16_t>(n));
    if (!fs::FileExists(path) || !IsSegment(path) || !fs::DeleteFile(path)) break;
    ++removed;
  }
  return removed;
}

// The smallest segment pack writes (its --segment-size minimum).
constexpr int64_t kSmallestSegment = 16384;

// What travels beside the segments on the first disk: install.exe and
// install.cfg, as far as the set has them.
struct FirstDisk {
  std::string names;  // "install.exe and install.cfg", "install.cfg", ...
  int64_t bytes = 0;
};

FirstDisk FilesBesideFirstSegment(const std::string& setup, const std::string& config) {
  FirstDisk disk;
  for (const auto& [path, name] : {std::pair{setup, "install.exe"}, std::pair{config, "install.cfg"}}) {
    if (path.empty()) continue;
    disk.names += (disk.names.empty() ? "" : " and ") + std::string(name);
    disk.bytes += std::max<int64_t>(0, fs::FileSize(path));
  }
  return disk;
}

// Copies a file under another name; a failed copy leaves no file behind.
void CopyAs(const std::string& source, const std::string& target) {
  FileStream in(source, fmOpenRead | fmShareDenyWrite);
  auto out = std::make_unique<FileStream>(target, fmCreate);
  try {
    if (in.Size() > 0) out->CopyFrom(in, in.Size());
  } catch (...) {
    out.reset();
    fs::DeleteFile(target);
    throw;
  }
}

int Pack(const PackOptions& options, int32_t key, bool quiet) {
  const std::string out = fs::WindowsPathOf(options.out);
  std::vector<SetArchiveSource> archives;
  int64_t totalBytes = 0;
  size_t fileCount = 0;
  std::string config;
  // Every file of the sources is looked at several times (listed, sized,
  // opened, its date and attributes read): with their folders' listings kept,
  // a name is found there instead of being looked up from the drive root.
  std::vector<std::unique_ptr<fs::FolderListingScope>> listings;
  for (size_t k = 0; k < options.sources.size(); ++k) {
    const std::string& hostSource = options.sources[k];
    const std::string source = fs::WindowsPathOf(hostSource);
    if (!fs::DirectoryExists(source)) throw Utf8Error<Exception>(hostSource + ": not a folder");
    listings.push_back(std::make_unique<fs::FolderListingScope>(source));
    std::vector<std::string> skip;
    // A set made inside a source folder is not packed into the next one.
    const std::string sourceFull = IncludeTrailingBackslash(fs::ExpandFileName(source));
    const std::string outFull = IncludeTrailingBackslash(fs::ExpandFileName(out));
    if (SameText(outFull, sourceFull))
      throw Utf8Error<Exception>(options.out + ": the set cannot be written into a folder it packs");
    if (outFull.size() > sourceFull.size() && SameText(outFull.substr(0, sourceFull.size()), sourceFull))
      skip.push_back(ExcludeTrailingBackslash(outFull.substr(sourceFull.size())));
    if (k == 0 && fs::FileExists(IncludeTrailingBackslash(source) + "install.cfg")) {
      config = IncludeTrailingBackslash(source) + "install.cfg";
      skip.push_back("install.cfg");  // it travels beside the segments
    }
    SetArchiveSource archive;
    const std::string name = ExtractFileName(ExcludeTrailingBackslash(fs::ExpandFileName(source)));
    archive.Template = (name.empty() ? std::string("files") : name) + "\\*.*";
    archive.Members = CollectFolder(source, skip);
    // A name the setup program would refuse to expand (a control character
    // in it, a device name) makes a set that cannot be installed.
    for (const auto& m : archive.Members)
      if (const std::string why = UnsafeNameReason(m.StoredName); !why.empty())
        throw Exception(TerminalText(ShownPath(m.SourcePath)) + ": a file of this name cannot be installed: " + why);
    for (const auto& m : archive.Members) totalBytes += std::max<int64_t>(0, m.ListedSize.value_or(0));
    fileCount += archive.Members.size();
    archives.push_back(std::move(archive));
  }
  // Refused before anything is written.
  const std::string setup = options.noSetup ? std::string() : FindSetupProgram(options);
  if (!fs::ForceDirectories(out)) throw Utf8Error<Exception>(options.out + ": cannot create the folder");

  ProgressBar bar(!quiet);
  SetWriteOptions write;
  write.OutDir = out;
  write.BaseName = options.baseName;
  write.SegmentSize = options.segmentSize;
  write.Method = kMethods.at(options.method);
  write.Key = key;
  write.Jobs = options.jobs;
  // A disk holds one segment: the first segment leaves room for the files
  // beside it, unless they would leave it less than the smallest segment.
  const FirstDisk firstDisk = FilesBesideFirstSegment(setup, config);
  const bool firstDiskFits = options.segmentSize - firstDisk.bytes >= kSmallestSegment;
  if (firstDisk.bytes > 0 && firstDiskFits) write.FirstSegmentSize = options.segmentSize - firstDisk.bytes;
  write.OnProgress = [&](int64_t done) {
    bar.Update(totalBytes ? static_cast<double>(done) / static_cast<double>(totalBytes) : 1.0, "packing");
  };
  const SetWriteResult result = WriteSegmentedSet(archives, write);
  bar.Clear();
  if (result.Segments.size() > 999)
    std::cerr << "wux pack: warning: " << result.Segments.size()
              << " segments; the setup program reads at most 999 (choose a larger --segment-size)\n";
  const int stale = RemoveStaleSegments(out, options.baseName, result.Segments.size());

  if (!config.empty()) CopyAs(config, IncludeTrailingBackslash(out) + "install.cfg");
  const bool hasSetup = !setup.empty();
  if (hasSetup) CopyAs(setup, IncludeTrailingBackslash(out) + "install.exe");

  const int64_t firstSegment = fs::FileSize(result.Segments.front());
  if (!firstDiskFits)
    std::cerr << "wux pack: warning: " << firstDisk.names
              << (firstDisk.names.find(" and ") == std::string::npos ? " takes " : " take ") << firstDisk.bytes
              << " bytes, which leaves less than " << kSmallestSegment << " bytes of a " << options.segmentSize
              << "-byte disk for " << AnsiToUtf8(ExtractFileName(result.Segments.front()))
              << ": it has the full size, so disk 1 must hold " << firstDisk.bytes + firstSegment
              << " bytes (choose a larger --segment-size)\n";
  if (!quiet) {
    if (firstDisk.bytes > 0 && firstDiskFits)
      std::cerr << "disk 1 holds " << firstDisk.names << " beside "
                << AnsiToUtf8(ExtractFileName(result.Segments.front())) << ": " << firstDisk.bytes + firstSegment
                << " of " << options.segmentSize << " bytes\n";
    int64_t packed = 0;
    for (const auto& s : result.Segments) packed += fs::FileSize(s);
    std::cerr << "packed " << fileCount << " files (" << totalBytes << " bytes) into " << result.Segments.size()
              << " segments (" << packed << " bytes) in " << options.out << "\n";
    if (stale) std::cerr << "removed " << stale << " segments of an earlier set\n";
    if (config.empty()) std::cerr << "note: no install.cfg in " << options.sources.front() << "; none written\n";
  }
  if (!hasSetup && !quiet)
    std::cerr
        << "note: --no-setup: install.exe not written; wux-setup installs the set without it, Windows needs one to "
           "start the setup\n";
  return kExitOk;
}

}  // namespace

void RegisterPackCommand(CLI::App& app, ToolContext& context) {
  auto* command = app.add_subcommand("pack", "Build an install set from folders, one archive per folder");
  auto options = std::make_shared<PackOptions>();
  command->add_option("-o,--out", options->out, "Folder that receives the segments")->type_name("DIR")->required();
  command->add_option("--method", options->method, "Compression method (default: lh5)")
      ->check(CLI::IsMember({"lh5", "lh1", "rle", "none"}));
  command->add_option("--segment-size", options->segmentSize, "Bytes of each segment file (default: 1440000)")
      ->check(CLI::Range(int64_t{16384}, int64_t{2147483647}));
  command->add_option("--base-name", options->baseName, "Base name of the segment files (default: wuxsetup)");
  auto* setup =
      command
          ->add_option(
              "--setup", options->setup,
              "The 32-bit Windows setup program (PE32) to copy as install.exe (default: install.exe beside wux, in "
              "../share/wux, or the one the build was given)")
          ->type_name("FILE");
  command
      ->add_flag("--no-setup", options->noSetup,
                 "Write no install.exe (wux-setup installs such a set; Windows needs one to start it)")
      ->excludes(setup);
  command->add_option("-j,--jobs", options->jobs, "Files compressed at once (default: the number of cores)")
      ->check(CLI::Range(1, 64));
  command->add_option("source", options->sources, "Folders to pack, one archive each")->type_name("DIR")->required();
  AddKeyOptions(command, options->key);
  context.Add(command, [options, &context] {
    return WithKey("pack", options->key, true, [&](int32_t key) {
      if (key != 0 && options->method == "none")
        return UsageError("pack", "--key needs a compressing --method: a stored file cannot be locked");
      const std::string& base = options->baseName;
      if (base.empty() || base.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return UsageError("pack", "--base-name must be a plain file name");
      return Pack(*options, key, context.quiet);
    });
  });
}

}  // namespace wux::app
