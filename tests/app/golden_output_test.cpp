// The programs' output on the demo package compared with the copies checked
// in under tests/app/golden: what `wux list --json` and `wux config` print,
// and the uninstall.cfg an unattended install writes. A difference prints
// the lines that differ. After an intended change, run the test with
// WUX_UPDATE_GOLDEN=1 to rewrite the copies, and review their diff.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/demo_install.h"
#include "support/host_files.h"
#include "support/program_runner.h"

namespace wux::test {
namespace {

std::string GoldenPath(const std::string& name) {
  const char* source = std::getenv("WUX_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/app/golden/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines where two texts part, with their numbers, for a failure message.
std::string LineDifferences(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> e = Lines(expected), a = Lines(actual);
  std::ostringstream out;
  int shown = 0;
  for (size_t i = 0; i < std::max(e.size(), a.size()) && shown < 20; ++i) {
    const std::string* want = i < e.size() ? &e[i] : nullptr;
    const std::string* got = i < a.size() ? &a[i] : nullptr;
    if (want && got && *want == *got) continue;
    out << "line " << i + 1 << ":\n  expected: " << (want ? *want : "(none)")
        << "\n  actual:   " << (got ? *got : "(none)") << "\n";
    ++shown;
  }
  return out.str();
}

void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = GoldenPath(name);
  if (const char* update = std::getenv("WUX_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WriteHostFile(path, actual);
    GTEST_SKIP() << "rewrote " << path;
  }
  const std::string expected = ReadHostFile(path);
  ASSERT_FALSE(expected.empty()) << "no golden copy at " << path;
  EXPECT_TRUE(expected == actual) << name << " differs from " << path << ":\n" << LineDifferences(expected, actual);
}

// The stored dates are those of the files the build staged, so they are
// left out of the comparison.
std::string WithoutDates(std::string json) {
  static constexpr std::string_view kKey = "\"date\": \"";
  for (size_t at = json.find(kKey); at != std::string::npos; at = json.find(kKey, at)) {
    const size_t value = at + kKey.size();
    const size_t end = json.find('"', value);
    if (end == std::string::npos) break;
    json.replace(value, end - value, "-");
    at = value;
  }
  return json;
}

TEST(GoldenOutput, ListOfTheDemoSet) {
  const ProgramResult r = RunWux({"list", Demo().set, "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectGolden("demo_list.json", WithoutDates(r.output));
}

TEST(GoldenOutput, ConfigOfTheDemoPackage) {
  const ProgramResult r = RunWux({"config", Demo().package + "/install.cfg"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectGolden("demo_config.json", r.output);
}

TEST(GoldenOutput, UninstallLogOfAFullInstall) {
  TempHost host;  // for copying the set
  TempFolder prefix{"wux-golden-prefix"};
  TempFolder set{"wux-golden-set"};
  CopyDemoSet(set.HostPath());
  // A new prefix: the shortcuts go to the user's profile, named after $USER.
  const ProgramResult r = RunProgram({BuiltProgram("wux-setup"), "--prefix", prefix.HostPath(), "--set", set.HostPath(),
                                      "--unattended", "--accept-license", "--type", "full", "--finish", "return"},
                                     {.environment = {{"USER", "anna"}}, .mergeErrors = true});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectGolden("demo_uninstall.cfg", ReadHostFile(prefix.HostPath() + "/drive_c/Program Files/WUX Demo/uninstall.cfg"));
}

}  // namespace
}  // namespace wux::test
