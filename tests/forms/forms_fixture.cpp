/*
 * Sets up the ground for the forms tests and tears it down again. The constructor swaps in a
 * restart service that records into `restarts`, creates C:\SETUP holding a stub install.exe, and
 * makes it the current folder. The destructor destroys the application, then puts the saved
 * restart service back. A test uses either App(), which creates the application and its forms, or
 * Run(), which creates and runs a fresh one, never both.
 */
#include "forms/forms_fixture.h"

#include <algorithm>

#include "archive/set_writer.h"
#include "platform/file_system.h"

namespace wux::test {

FormsTest::FormsTest() {
  // ExchangeRestartService hands back the service it replaced; it is kept here so the destructor
  // can restore it.
  savedRestart_ = ExchangeRestartService(std::make_unique<RecordingRestartService>(restarts));
  fs::ForceDirectories(kSetDir);
  host.WriteFile(std::string(kSetDir) + "\\install.exe", "MZ setup program");
  fs::SetCurrentDir(kSetDir);
}

FormsTest::~FormsTest() {
  // The application goes before the recording service is swapped out.
  app_.reset();
  ExchangeRestartService(std::move(savedRestart_));
}

void FormsTest::WriteConfig(const std::string& text) const {
  host.WriteFile(std::string(kSetDir) + "\\install.cfg", text);
}

std::vector<std::string> FormsTest::BuildSet(const std::vector<std::pair<std::string, std::string>>& files,
                                             int64_t segmentSize) const {
  SetArchiveSource archive;
  archive.Template = "C:\\DEMO\\*.*";
  for (const auto& [name, data] : files) {
    ArchiveMember m;
    m.StoredName = name;
    m.Data = data;
    m.FileDate = 0x2A214C00;
    archive.Members.push_back(m);
  }
  SetWriteOptions options;
  options.OutDir = kSetDir;
  options.SegmentSize = segmentSize;
  return WriteSegmentedSet({archive}, options).Segments;
}

void FormsTest::StandardSet(const std::string& licence, const std::string& extraMain) const {
  std::vector<std::pair<std::string, std::string>> files = {{"README.TXT", "Read me first.\r\n"}};
  // The licence goes into the set only when given, and the [Files] line never lists it. extraMain
  // lands inside [Setup - Main] before [Directories], so it must end in \r\n.
  if (!licence.empty()) files.emplace_back("license.txt", licence);
  BuildSet(files);
  WriteConfig("[Setup - Main]\r\nInstall Dir=Demo\r\nAdd to Program Files=1\r\nFolder=Demo\r\n" + extraMain +
              "[Directories]\r\nDir0=<INSTALLDIR>~\r\n[Files]\r\nFile0=C:\\SRC\\README.TXT~<INSTALLDIR>\r\n");
}

SetupApplication& FormsTest::App() {
  if (!app_) {
    app_ = std::make_unique<SetupApplication>(front, ui);
    app_->CreateForms();
  }
  return *app_;
}

void FormsTest::Run() {
  // Run fails outright if App() already made an application.
  ASSERT_FALSE(app_) << "Run makes its own application";
  app_ = std::make_unique<SetupApplication>(front, ui);
  app_->Run();
}

std::vector<std::string> TextsOf(const ScriptedUi& ui, ScriptedUi::Kind kind) {
  std::vector<std::string> texts;
  // Keeps the prompts' order.
  for (const auto& p : ui.Prompts())
    if (p.kind == kind) texts.push_back(p.text);
  return texts;
}

size_t CountText(const ScriptedUi& ui, const std::string& text) {
  const auto texts = ui.Texts();
  // Counts exact matches only.
  return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
}

}  // namespace wux::test
