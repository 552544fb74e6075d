// wux uninstall [--dry-run] [--yes] [--json] FOLDER|uninstall.cfg: removes
// what an install recorded in its uninstall.cfg, and nothing else.
// wux uninstall --list: the installs of the prefix, found by their logs.

#include <unistd.h>

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/command_line.h"
#include "app/wux/command.h"
#include "install/uninstall_plan.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/terminal_text.h"

namespace wux::app {
namespace {

// Each field is set by one flag of the subcommand; an empty target is accepted only together with
// --list.
struct UninstallOptions {
  std::string target;
  bool list = false;
  bool dryRun = false;
  bool yes = false;
  bool json = false;
};

using Json = nlohmann::ordered_json;

// ansi tells whether the items need converting to UTF-8; the menu files are passed through as they
// are.
Json TextList(const std::vector<std::string>& list, bool ansi) {
  Json array = Json::array();
  for (const std::string& item : list) array.push_back(ansi ? AnsiToUtf8(item) : item);
  return array;
}

Json PlanJson(const UninstallPlan& plan) {
  Json j;
  j["log"] = AnsiToUtf8(plan.LogFile);
  j["install_folder"] = AnsiToUtf8(plan.InstallFolder);
  j["program_folder"] = AnsiToUtf8(plan.ProgramFolder);
  j["remove_files"] = TextList(plan.Files, true);
  j["remove_menu_files"] = TextList(plan.MenuFiles, false);
  j["remove_folders_when_empty"] = TextList(plan.Folders, true);
  j["already_gone"] = TextList(plan.Missing, true);
  j["kept"] = Json::array();
  for (const KeptPath& kept : plan.Kept)
    j["kept"].push_back({{"path", AnsiToUtf8(kept.Path)}, {"reason", kept.Reason}});
  j["refused"] = Json::array();
  for (const RefusedKey& key : plan.Refused)
    j["refused"].push_back({{"section", key.Section}, {"key", AnsiToUtf8(key.Key)}, {"reason", key.Reason}});
  j["warnings"] = TextList(plan.Warnings, true);
  // This key is a fixed note, not read from the plan: INI values are always reported as kept.
  j["ini_values"] = "kept: uninstall.cfg does not record the values written into the INI file";
  return j;
}

// Failed leaves the switch and reaches the return below, which also covers any value the switch
// does not name.
const char* OutcomeName(UninstallStep::Outcome outcome) {
  switch (outcome) {
    case UninstallStep::Outcome::Removed: return "removed";
    case UninstallStep::Outcome::Kept: return "kept";
    case UninstallStep::Outcome::Failed: break;
  }
  return "failed";
}

int List(bool json) {
  Json installs = Json::array();
  for (const std::string& log : FindUninstallLogs("C:\\")) {
    const std::string name = IniFile(log).ReadString("Name", "Name", "");
    const std::string folder = log.substr(0, log.size() - std::string("\\uninstall.cfg").size());
    if (json)
      installs.push_back({{"folder", AnsiToUtf8(folder)}, {"name", AnsiToUtf8(name)}, {"log", AnsiToUtf8(log)}});
    else
      std::cout << TerminalText(AnsiToUtf8(folder) + (name.empty() ? "" : "  (" + AnsiToUtf8(name) + ")")) << "\n";
  }
  if (json) std::cout << installs.dump(2) << "\n";
  return kExitOk;
}

// The prompt goes to stderr, so stdout holds only the plan; only y, Y, yes or Yes count as
// consent, and end of input or any other answer counts as no.
bool AskOnTerminal() {
  std::cerr << "Remove these files? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

// The steps run in this order: --list returns first, the plan is built and shown before anything
// is removed, --dry-run stops there, consent is asked unless --yes is given, and only then does
// removal start.
int Uninstall(const UninstallOptions& o, bool quiet) {
  if (o.list) return List(o.json);
  if (o.target.empty()) {
    std::cerr << "wux uninstall: name the install folder or its uninstall.cfg (or use --list)\n";
    return kExitUsage;
  }
  const UninstallPlan plan = PlanUninstall(FindUninstallLog(WindowsPathArgument(o.target)));
  Json report;
  // In JSON mode the plan is held in report and printed once at the end, together with the steps
  // and "complete".
  if (o.json)
    report["plan"] = PlanJson(plan);
  else
    for (const std::string& line : DescribePlan(plan)) std::cout << TerminalText(line) << "\n";
  if (o.dryRun) {
    if (o.json) std::cout << report.dump(2) << "\n";
    return kExitOk;
  }
  if (!o.yes) {
    // Without a terminal on standard input it refuses, with a usage exit, instead of taking an
    // answer from piped input.
    if (!::isatty(0)) {
      std::cerr << "wux uninstall: standard input is not a terminal to ask on; pass --yes to remove, or --dry-run\n";
      return kExitUsage;
    }
    if (!AskOnTerminal()) {
      std::cerr << "wux uninstall: nothing removed\n";
      // Declining removes nothing but still exits as failed, not as success.
      return kExitFailed;
    }
  }
  report["steps"] = Json::array();
  // The step index and count are ignored; a quiet text run still prints the steps that failed.
  const bool complete = ExecuteUninstall(plan, [&](const UninstallStep& step, size_t, size_t) {
    if (o.json)
      report["steps"].push_back({{"path", step.Path}, {"result", OutcomeName(step.Result)}, {"reason", step.Reason}});
    else if (!quiet || step.Result == UninstallStep::Outcome::Failed)
      std::cout << TerminalText(DescribeStep(step)) << "\n";
  });
  if (o.json) {
    report["complete"] = complete;
    std::cout << report.dump(2) << "\n";
  } else {
    std::cout << (complete ? "Uninstalled." : "Not everything could be removed.") << "\n";
  }
  return complete ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterUninstallCommand(CLI::App& app, ToolContext& context) {
  auto* command =
      app.add_subcommand("uninstall", "Remove an install: what its uninstall.cfg records, and nothing else");
  auto o = std::make_shared<UninstallOptions>();
  // The target is not marked required because --list needs none; Uninstall reports a missing
  // target itself.
  command->add_option("target", o->target, "The install folder or its uninstall.cfg (a Windows path or a host path)")
      ->type_name("PATH");
  command->add_flag("--list", o->list, "List the installs in the prefix (folders that hold an uninstall.cfg)");
  command->add_flag("--dry-run", o->dryRun, "Print what would be removed and kept, and remove nothing");
  command->add_flag("-y,--yes", o->yes, "Do not ask before removing");
  command->add_flag("--json", o->json, "Print the plan (and the steps) as one JSON object");
  context.Add(command, [o, &context] { return Uninstall(*o, context.quiet); });
}

}  // namespace wux::app
