// wux list PATH [--json] [--base-name NAME]: the archives of a set (or the
// entries of one archive) with every entry's header values.

#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/wux/archive_input.h"
#include "app/wux/command.h"
#include "archive/compress.h"
#include "platform/code_page.h"
#include "platform/terminal_text.h"

namespace wux::app {
namespace {

// One archive of a set: its template, flags and file list are copied from the set's archive list
// before anything expands, and its entries are filled in later, once that archive's scratch copy
// exists.
struct ListedArchive {
  std::string templ;
  int flags = 0;
  std::vector<std::string> files;
  std::vector<ListedEntry> entries;
};

// Keys go in in this order and ordered_json keeps that order, so every entry object reads name,
// size, packed, method, date, attributes, locked, checksum; attributes and checksum are cast to
// unsigned types so they come out as non-negative numbers.
nlohmann::ordered_json EntryJson(const ListedEntry& e) {
  nlohmann::ordered_json j;
  j["name"] = AnsiToUtf8(e.Name);
  j["size"] = e.Info.ExpandedSize;
  j["packed"] = e.Info.CompressedSize;
  j["method"] = MethodName(e.Info.Method);
  j["date"] = FormatDosDateTime(e.Info.FileDate);
  j["attributes"] = static_cast<uint16_t>(e.Info.Attributes);
  j["locked"] = e.Info.Locked;
  j["checksum"] = static_cast<uint32_t>(e.Info.Checksum);
  return j;
}

nlohmann::ordered_json EntriesJson(const std::vector<ListedEntry>& entries) {
  auto array = nlohmann::ordered_json::array();
  for (const auto& e : entries) array.push_back(EntryJson(e));
  return array;
}

// The header row uses the same column widths as each entry row so the columns line up; the name is
// written after the fixed-width buffer, so a long name is not cut off at the 160-byte line.
void PrintEntries(const std::vector<ListedEntry>& entries) {
  char line[160];
  std::snprintf(line, sizeof line, "%12s %12s  %-6s %-19s  %-6s ", "size", "packed", "method", "date", "attr");
  std::cout << line << "name\n";
  for (const auto& e : entries) {
    // A trailing asterisk on the method is the table's only sign of a locked entry; the JSON
    // output has a separate "locked" field instead.
    const std::string method = MethodName(e.Info.Method) + (e.Info.Locked ? "*" : "");
    std::snprintf(line, sizeof line, "%12d %12d  %-6s %-19s  0x%04x ", e.Info.ExpandedSize, e.Info.CompressedSize,
                  method.c_str(), FormatDosDateTime(e.Info.FileDate).c_str(), static_cast<uint16_t>(e.Info.Attributes));
    std::cout << line << TerminalText(AnsiToUtf8(e.Name)) << "\n";
  }
}

// Relies on the order of the reader's callbacks: OnSegBeforeExpand adds one ListedArchive per
// archive in list order, then each OnSegAfterArchive lists the next one in turn, so the third
// archive finished fills archives[2].
std::vector<ListedArchive> ListSet(const ArchiveInput& input) {
  SetReader reader(input, false);
  TSegCompress& seg = reader.Seg();
  std::vector<ListedArchive> archives;
  size_t current = 0;
  seg.OnSegBeforeExpand = [&](TSegArcList& list) {
    for (const auto& arc : list) archives.push_back({arc->Template, arc->ArcFlags, arc->Files, {}});
  };
  // Nothing is written: each archive is listed from its scratch copy.
  seg.OnCheckFile = [](std::string& path, TCProcessMode) { path = "*"; };
  seg.OnSegAfterArchive = [&](const TSegArcHeader&, const std::string&) {
    TCompress lister;
    // at() throws rather than writing past the end if more archives finish than the list named.
    lister.ListArchive(seg.TmpArchivePath(), archives.at(current++).entries);
  };
  TSegArcList list;
  reader.Run(list);
  return archives;
}

int List(const std::string& path, const std::string& baseName, bool json) {
  const ArchiveInput input = ResolveInput(path, baseName);
  // A lone archive file is listed directly, with no reader; its JSON holds only "entries" and no
  // "archives" array.
  if (!input.isSet) {
    std::vector<ListedEntry> entries;
    TCompress().ListArchive(input.file, entries);
    if (json) {
      nlohmann::ordered_json j;
      j["entries"] = EntriesJson(entries);
      std::cout << j.dump(2) << "\n";
    } else {
      PrintEntries(entries);
    }
    return kExitOk;
  }
  const auto archives = ListSet(input);
  if (json) {
    nlohmann::ordered_json j;
    j["archives"] = nlohmann::ordered_json::array();
    for (const auto& a : archives) {
      nlohmann::ordered_json aj;
      aj["template"] = AnsiToUtf8(a.templ);
      aj["flags"] = a.flags;
      aj["files"] = nlohmann::ordered_json::array();
      for (const auto& f : a.files) aj["files"].push_back(AnsiToUtf8(f));
      aj["entries"] = EntriesJson(a.entries);
      j["archives"].push_back(aj);
    }
    std::cout << j.dump(2) << "\n";
    return kExitOk;
  }
  // Archives are numbered from 1 and separated by a blank line that is left out before the first,
  // so the second of three begins with a blank line and then "archive 2 of 3: template ...".
  for (size_t k = 0; k < archives.size(); ++k) {
    const auto& a = archives[k];
    std::cout << (k ? "\n" : "") << "archive " << k + 1 << " of " << archives.size() << ": template "
              << TerminalText(AnsiToUtf8(a.templ)) << ", flags " << a.flags << ", " << a.files.size()
              << " listed files\n";
    PrintEntries(a.entries);
  }
  return kExitOk;
}

}  // namespace

// The options live in a shared_ptr because the body handed to context runs after this function
// returns; CLI11 writes the parsed values into the same object that the body later reads.
void RegisterListCommand(CLI::App& app, ToolContext& context) {
  auto* command = app.add_subcommand("list", "List the archives of a set, or the entries of one archive");
  struct Options {
    std::string path;
    std::string baseName;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  command->add_option("path", options->path, "A set's folder, one of its segments, or one archive file")
      ->type_name("PATH")
      ->required();
  command->add_option("--base-name", options->baseName, "Base name of the segment files (default: wuxsetup)");
  command->add_flag("--json", options->json, "Print one JSON object");
  context.Add(command, [options] { return List(options->path, options->baseName, options->json); });
}

}  // namespace wux::app
