// The preparation stage: expanding the set into the temporary folder, the
// disk prompts, failures, the abort, and the picture on the main screen.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

#include "archive/decode_ahead.h"
#include "forms/forms_fixture.h"
#include "platform/file_system.h"

namespace wux::test {
namespace {

// The same size and seed always give the same bytes, so a test can regenerate the expected content
// (Noise(40000, 1) below) instead of storing it.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random() & 0xFF);
  return data;
}

// A 4 x 3 Windows bitmap (24 bits per pixel).
std::string Bitmap(int width, int height) {
  // Rows are padded to a multiple of 4 bytes: width 40 gives 120 bytes, and width 5 gives 15
  // rounded up to 16. The file is the 54-byte header plus the rows, and every pixel is zero.
  const int row = (width * 3 + 3) / 4 * 4;
  const int size = 54 + row * height;
  std::string b(static_cast<size_t>(size), '\0');
  auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  // The BMP header fields: file size at 2, pixel data offset at 10, info header size 40 at 14,
  // width and height at 18 and 22, one plane at 26, and 24 bits per pixel at 28.
  put32(2, static_cast<uint32_t>(size));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  return b;
}

class UnzipTest : public FormsTest {
protected:
  // The wizard's first page is reached: the preparation succeeded.
  void ExpectWizard() {
    // The flag is set only if the run reaches the wizard form, that is, the preparation succeeded.
    front.Then<TWUX>([this](TWUX&) { wizardShown = true; });
  }
  void TwoSegmentSet() {
    // README plus 40000 noise bytes in 30000-byte segments. The assert pins the set to exactly two
    // segments, which the Disk #2 tests rely on.
    segments = BuildSet({{"README.TXT", "Read me first.\r\n"}, {"DATA.BIN", Noise(40000, 1)}}, 30000);
    ASSERT_EQ(segments.size(), 2u);
    WriteConfig("[Setup - Main]\r\n[Files]\r\nF0=README.TXT~<INSTALLDIR>\r\nF1=DATA.BIN~<INSTALLDIR>\r\n");
  }
  // The preparation expands into this fixed temporary folder.
  std::string TempFile(const std::string& name) const { return "C:\\WINDOWS\\Temp\\q\\" + name; }

  std::vector<std::string> segments;
  bool wizardShown = false;
};

TEST_F(UnzipTest, AllSegmentsPresentExpandIntoTheTemporaryFolder) {
  TwoSegmentSet();
  bool checked = false;
  // Runs when the wizard appears, while the temporary folder still holds the expanded files. It is
  // emptied when the main screen closes.
  front.Then<TWUX>([&](TWUX&) {
    checked = true;
    EXPECT_EQ(host.ReadFile(TempFile("README.TXT")), "Read me first.\r\n");
    EXPECT_EQ(host.ReadFile(TempFile("DATA.BIN")), Noise(40000, 1));
    EXPECT_EQ(host.ReadFile(TempFile("install.exe")), "MZ setup program");
    EXPECT_TRUE(fs::FileExists(TempFile("install.cfg")));
  });
  Run();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(ui.Prompts().empty()) << ui.Texts()[0];
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir)) << "emptied when the main screen closed";
}

TEST_F(UnzipTest, WindowAndProgress) {
  TwoSegmentSet();
  std::vector<std::string> labels;
  int maxSeen = 0;
  // Called whenever the stage lets messages through. It samples the window only while it is
  // visible.
  ui.onProcessMessages = [&] {
    TUnzip* unzip = App().Unzip();
    if (!unzip || !unzip->Visible()) return;
    // A caption is recorded only when it changes, so repeated calls with the same file give one
    // entry.
    if (labels.empty() || labels.back() != unzip->Label2.Caption) labels.push_back(unzip->Label2.Caption);
    maxSeen = unzip->ProgressBar2.Max;
    EXPECT_GE(unzip->ProgressBar1.Position, 0);
    EXPECT_LE(unzip->ProgressBar1.Position, 100);
  };
  TUnzip& unzip = *App().Unzip();
  EXPECT_EQ(unzip.Caption, "Preparing WUX Setup");
  EXPECT_EQ(unzip.ClientWidth, 383);
  EXPECT_EQ(unzip.ClientHeight, 113);
  EXPECT_FALSE(unzip.CloseBox);
  EXPECT_EQ(unzip.Label1.Caption, "Current File Progress....");
  EXPECT_EQ(unzip.Label3.Caption, "Decompression Progress....");
  // Drives the stage by hand: the main screen is shown first, then the preparation window runs
  // modally.
  App().MainSetup().FormShow();
  unzip.ShowModal();
  EXPECT_FALSE(unzip.Aborted);
  EXPECT_EQ(labels, (std::vector<std::string>{"", "Copying Install Files...", "README.TXT", "DATA.BIN"}));
  // ProgressBar2 counts the Files entries plus one (2 + 1 = 3) and ends at 2.
  EXPECT_EQ(maxSeen, 3) << "two Files entries + 1";
  EXPECT_EQ(unzip.ProgressBar2.Position, 2);
}

TEST_F(UnzipTest, ArchiveFoldersAreFlattenedIntoTheTemporaryFolder) {
  BuildSet({{"SUB\\A.TXT", "a"}, {"B.TXT", "b"}});
  WriteConfig("");
  front.Then<TWUX>([&](TWUX&) {
    wizardShown = true;
    EXPECT_EQ(host.ReadFile(TempFile("A.TXT")), "a");
    // The SUB folder in the archive is not recreated; A.TXT lands directly in the temporary
    // folder.
    EXPECT_FALSE(fs::DirectoryExists(TempFile("SUB")));
  });
  Run();
  EXPECT_TRUE(wizardShown);
}

TEST_F(UnzipTest, SegmentMissingOnceIsInsertedAtTheFirstPrompt) {
  TwoSegmentSet();
  const std::string second = host.ReadFile(segments[1]);
  fs::DeleteFile(segments[1]);
  // Puts the segment back when disk #2 is asked for, so the first prompt is the only one.
  ui.onPrompt = [&](const ScriptedUi::Prompt& p) {
    if (p.text == "Please Insert Disk #2 into Floppy Drive.") host.WriteFile(segments[1], second);
  };
  ExpectWizard();
  Run();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Please Insert Disk #2 into Floppy Drive."});
  EXPECT_TRUE(wizardShown);
}

TEST_F(UnzipTest, SegmentMissingForGoodFailsAfterThePromptsAndTheRetryDialog) {
  TwoSegmentSet();
  fs::DeleteFile(segments[1]);
  // The queued answers go to the retry dialog: the first "ok" retries and the "cancel" gives up.
  ui.Queue("ok");      // retry once
  ui.Queue("cancel");  // then give up
  ExpectWizard();
  Run();
  const std::string prompt = "Please Insert Disk #2 into Floppy Drive.";
  const std::string dialog =
      "Unable to locate \"wuxsetup.002\" on this segment!\n\rCorrect and then press OK, or Cancel to abort";
  // Each round shows the disk prompt twice and then the retry dialog. Two rounds plus the final
  // failure message make seven texts.
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{prompt, prompt, dialog, prompt, prompt, dialog, "Error Expanding Files!!"}));
  EXPECT_EQ(TextsOf(ui, ScriptedUi::Kind::ErrorOkCancel).size(), 2u);
  EXPECT_FALSE(wizardShown);
  // The wizard step registered by ExpectWizard is still pending because the wizard never appeared.
  EXPECT_EQ(front.Pending(), 1u);
  EXPECT_FALSE(App().WUX().reboot.Checked);
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir));
  EXPECT_TRUE(restarts->empty());
}

TEST_F(UnzipTest, FirstSegmentMissing) {
  // No BuildSet call, so no segment exists at all; only install.cfg is written.
  WriteConfig("");
  ui.Queue("cancel");
  ExpectWizard();
  Run();
  const std::string prompt = "Please Insert Disk #1 into Floppy Drive.";
  // Two prompts for disk #1, the retry dialog answered by the queued cancel, then the failure
  // message.
  ASSERT_EQ(ui.Texts().size(), 4u);
  EXPECT_EQ(ui.Texts()[0], prompt);
  EXPECT_EQ(ui.Texts()[1], prompt);
  EXPECT_EQ(ui.Prompts()[2].kind, ScriptedUi::Kind::ErrorOkCancel);
  EXPECT_EQ(ui.Texts()[3], "Error Expanding Files!!");
  EXPECT_FALSE(wizardShown);
}

// A folder holding none of the set: after the disk prompts the run names
// every set file that is missing.
TEST_F(UnzipTest, EmptySetFolderNamesTheMissingFiles) {
  // With no BuildSet or WriteConfig either, the folder ends up with none of the three set files,
  // and all three are named.
  fs::DeleteFile(std::string(kSetDir) + "\\install.exe");
  ExpectWizard();
  Run();
  const std::string prompt = "Please Insert Disk #1 into Floppy Drive.";
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], prompt);
  EXPECT_EQ(texts[1], prompt);
  // The folder by its Windows path and, where that differs, by its host path.
  EXPECT_TRUE(texts[2].starts_with("The install set in C:\\SETUP\\ (")) << texts[2];
  EXPECT_TRUE(texts[2].ends_with(") is not complete: wuxsetup.001, install.cfg and install.exe are missing."))
      << texts[2];
  EXPECT_EQ(texts[3], "Error Expanding Files!!");
  EXPECT_FALSE(wizardShown);
}

// install.exe is only copied into the install folder: a set without it
// goes on after a warning.
TEST_F(UnzipTest, SetWithoutTheSetupProgramGoesOnWithAWarning) {
  TwoSegmentSet();
  fs::DeleteFile(std::string(kSetDir) + "\\install.exe");
  ExpectWizard();
  Run();
  EXPECT_TRUE(wizardShown);
  const std::vector<std::string> warnings = TextsOf(ui, ScriptedUi::Kind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The one warning names the folder and says the run goes on; no other message follows.
  EXPECT_TRUE(warnings[0].ends_with(") has no install.exe: the install goes on without a copy of the setup program."))
      << warnings[0];
  EXPECT_EQ(ui.Texts(), warnings) << "no other message";
}

#ifndef _WIN32  // the host's own path and wording
// The temporary folder cannot be made: the system's messages stay, and a
// warning before them names the host folder and the reason.
TEST_F(UnzipTest, TemporaryFolderThatCannotBeMadeIsNamedWithTheReason) {
  TwoSegmentSet();
  // Deepest folders go first, and "" removes C:\WINDOWS itself, so a plain file can take its place
  // below.
  for (const char* folder : {"\\Temp", "\\Desktop", "\\Start Menu\\Programs", "\\Start Menu", ""})
    fs::RemoveDir(std::string("C:\\WINDOWS") + folder);
  host.WriteFile("C:\\WINDOWS", "a file where the Windows folder belongs");
  ExpectWizard();
  Run();
  const std::string hostTemp = host.Prefix() + "/drive_c/WINDOWS/Temp";
  // The host-side warning comes first, then the stage's own message, then the failure message.
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Cannot create the folder C:\\WINDOWS\\Temp\\q: the host folder " +
                                                      hostTemp + " cannot be created: Not a directory",
                                                  "(TSegCompress) Unable to create directory c:\\windows\\temp",
                                                  "Error Expanding Files!!"}));
  EXPECT_EQ(ui.Prompts()[0].kind, ScriptedUi::Kind::Warning);
  EXPECT_FALSE(wizardShown);
}
#endif

TEST_F(UnzipTest, DamagedSegmentFailsWithoutPrompts) {
  TwoSegmentSet();
  // A segment that is present but unreadable fails at once, with no disk prompt or retry dialog.
  host.WriteFile(segments[1], "not a segment at all");
  ExpectWizard();
  Run();
  // The reason, naming the segment, comes before the stage's own message.
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"(TSegCompress) Stream open failed (c:\\setup\\wuxsetup.002)",
                                                  "Error Expanding Files!!"}));
  EXPECT_FALSE(wizardShown);
}

TEST_F(UnzipTest, AbortDuringTheExpansion) {
  TwoSegmentSet();
  bool asked = false;
  ui.onProcessMessages = [&] {
    TUnzip* unzip = App().Unzip();
    // asked makes the abort happen only once, the first time DATA.BIN is the current file. The
    // answer is queued before the click so the question finds it.
    if (!asked && unzip && unzip->Label2.Caption == "DATA.BIN") {
      asked = true;
      ui.Queue("abort");
      unzip->FormClick();
    }
  };
  ExpectWizard();
  Run();
  EXPECT_TRUE(asked);
  EXPECT_EQ(TextsOf(ui, ScriptedUi::Kind::WarningNoAbort), std::vector<std::string>{"Abort Setup Process ?"});
  EXPECT_FALSE(wizardShown);
  // Aborting terminates the application, with no restart and the temporary folder removed.
  EXPECT_TRUE(ui.Terminated());
  EXPECT_FALSE(App().WUX().reboot.Checked);
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir));
  EXPECT_TRUE(restarts->empty());
}

TEST_F(UnzipTest, AbortBeforeTheTimerFiresExpandsNothing) {
  TwoSegmentSet();
  bool copying = false;
  ui.onProcessMessages = [&] {
    // Records whether copying ever began; the click on the window comes before that caption ever
    // shows.
    if (App().Unzip() && App().Unzip()->Label2.Caption == "Copying Install Files...") copying = true;
  };
  ui.Queue("abort");
  // Clicks the window as soon as it is reached, before its timer starts the expansion.
  front.Then<TUnzip>([](TUnzip& u) { u.FormClick(); });
  ExpectWizard();
  Run();
  EXPECT_FALSE(copying);
  EXPECT_FALSE(wizardShown);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Abort Setup Process ?"});
  EXPECT_FALSE(fs::DirectoryExists(App().MainSetup().TempDir));
}

TEST_F(UnzipTest, AnsweringNoToTheAbortQuestionGoesOn) {
  TwoSegmentSet();
  // Answering "no" to the abort question lets the expansion go on to the wizard.
  ui.Queue("no");
  front.Then<TUnzip>([](TUnzip& u) { u.FormClick(); });
  ExpectWizard();
  Run();
  EXPECT_TRUE(wizardShown);
}

TEST_F(UnzipTest, SetsPastSegment999AreRefused) {
  // 16-byte segments carry 8 bytes each: a little over 1000 segments.
  const auto many = BuildSet({{"DATA.BIN", Noise(7900, 2)}}, 16);
  ASSERT_GT(many.size(), 999u);
  ASSERT_LT(many.size(), 1100u);
  WriteConfig("");
  ExpectWizard();
  Run();
  // Only the message naming the 999 limit and the failure message appear, with no disk prompts.
  ASSERT_EQ(ui.Texts().size(), 2u);
  EXPECT_NE(ui.Texts()[0].find("999"), std::string::npos);
  EXPECT_EQ(ui.Texts()[1], "Error Expanding Files!!");
  EXPECT_FALSE(wizardShown);
}

// One whole run of the setup program whose preparation decodes on the given
// number of threads, recording what the user sees at every point where the
// stage lets messages through (the window's file name and bars, the picture,
// and the temporary folder's files), and every question. abortAt: the point
// at which the user clicks the window and answers Abort (none when 0).
class PreparationRun : public FormsTest {
public:
  // seen holds one line per message pass, prompts holds every text asked, and wizard says whether
  // the wizard was reached. The defaulted == compares all three.
  struct Trace {
    std::vector<std::string> seen;
    std::vector<std::string> prompts;
    bool wizard = false;
    bool operator==(const Trace&) const = default;
  };

  // setUp builds the set first. Threads is set when the preparation window is reached, before it
  // decodes. Each snapshot line holds the caption, both bars, " picture" while the picture panel
  // shows, then each temporary file as name:size.
  Trace Record(int threads, size_t abortAt, const std::function<void(PreparationRun&)>& setUp) {
    setUp(*this);
    front.Then<TUnzip>([threads](TUnzip& unzip) { unzip.SegCompEZ1.Threads = threads; });
    front.Then<TWUX>([this](TWUX&) { trace_.wizard = true; });
    ui.onProcessMessages = [this, abortAt] {
      TUnzip* unzip = App().Unzip();
      if (!unzip || !unzip->Visible()) return;
      std::string seen = unzip->Label2.Caption + " " + std::to_string(unzip->ProgressBar1.Position) + " " +
                         std::to_string(unzip->ProgressBar2.Position) + "/" + std::to_string(unzip->ProgressBar2.Max) +
                         (App().MainSetup().bitmapscreen.Visible ? " picture" : "") + " |";
      for (const SearchRec& rec : fs::FindFiles(App().MainSetup().TempDir + "\\*.*", faAnyFile & ~faDirectory))
        seen += " " + rec.name + ":" + std::to_string(rec.size);
      trace_.seen.push_back(seen);
      // Compared after the push, so abortAt 1 aborts at the first snapshot and 0 never matches.
      if (trace_.seen.size() == abortAt) {
        ui.Queue("abort");
        unzip->FormClick();
      }
    };
    Run();
    trace_.prompts = ui.Texts();
    return trace_;
  }

  // An empty TestBody lets a plain TEST build this fixture directly. The using lines make those
  // members public for the setup lambdas.
  void TestBody() override {}
  using FormsTest::BuildSet;
  using FormsTest::host;
  using FormsTest::ui;
  using FormsTest::WriteConfig;

private:
  // Filled by one Record call, so each PreparationRun is used for a single run.
  Trace trace_;
};

// gtest prints both traces in full when two runs differ.
void PrintTo(const PreparationRun::Trace& t, std::ostream* out) {
  *out << (t.wizard ? "wizard" : "no wizard");
  for (const std::string& p : t.prompts) *out << "\nprompt: " << p;
  for (const std::string& s : t.seen) *out << "\n" << s;
}

// Text files of many sizes (one too large to be decoded ahead) and a
// picture, in segments of 16384 bytes.
void ManyFilesSet(PreparationRun& run) {
  // The picture is archived first, but the config lists neither it nor LARGE.TXT among the Files
  // entries.
  std::vector<std::pair<std::string, std::string>> files = {{"LOGO.BMP", Bitmap(40, 30)}};
  std::string config = "[Setup - Main]\r\nBitmap File=logo.bmp\r\n[Files]\r\n";
  for (int i = 0; i < 24; ++i) {
    const std::string name = "F" + std::to_string(i) + ".TXT";
    std::string text;
    // Files 0, 5, 10, 15 and 20 get at least 90000 bytes; the others get at least 300 + 40 * i,
    // for example 420 for i = 3.
    const size_t size = i % 5 == 0 ? 90000 : 300 + 40 * static_cast<size_t>(i);
    // Lines are appended until the size is reached, so a file may end up slightly over it. line *
    // (i + 1) and the name keep each file's text distinct.
    for (size_t line = 0; text.size() < size; ++line)
      text += "line " + std::to_string(line * (i + 1)) + " of " + name + "\r\n";
    files.emplace_back(i % 6 == 0 ? "SUB\\" + name : name, text);
    config += "F" + std::to_string(i) + "=" + name + "~<INSTALLDIR>\r\n";
  }
  // 5000 bytes past AheadDecoder::kLargestEntry, so it cannot be decoded ahead.
  files.emplace_back("LARGE.TXT", std::string(AheadDecoder::kLargestEntry + 5000, 'x'));
  run.BuildSet(files, 16384);
  run.WriteConfig(config);
}

// The stage decodes on several threads, and what the user sees and answers,
// and what the temporary folder holds at each of those moments, is what one
// thread gives: through a whole preparation, a segment that is missing once,
// and an abort at any of those moments.
TEST(PreparationOnThreads, ShowsAsksAndWritesAsOnOne) {
  // A fresh PreparationRun per call, so no fixture state carries from one run to the next.
  const auto once = [](int threads, size_t abortAt, const std::function<void(PreparationRun&)>& setUp) {
    PreparationRun run;
    return run.Record(threads, abortAt, setUp);
  };
  const auto missingOnce = [](PreparationRun& run) {
    ManyFilesSet(run);
    const std::string second = run.host.ReadFile("C:\\SETUP\\wuxsetup.002");
    fs::DeleteFile("C:\\SETUP\\wuxsetup.002");
    // run is captured by reference; it outlives the prompt handler because the handler only fires
    // during Record.
    run.ui.onPrompt = [&run, second](const ScriptedUi::Prompt& p) {
      if (p.text == "Please Insert Disk #2 into Floppy Drive.") run.host.WriteFile("C:\\SETUP\\wuxsetup.002", second);
    };
  };
  const PreparationRun::Trace whole = once(1, 0, ManyFilesSet);
  ASSERT_TRUE(whole.wizard);
  // More than 60 snapshots, so the abort points below are spread across the whole preparation.
  ASSERT_GT(whole.seen.size(), 60u);
  EXPECT_EQ(once(4, 0, ManyFilesSet), whole);
  const PreparationRun::Trace prompted = once(1, 0, missingOnce);
  EXPECT_EQ(prompted.prompts, std::vector<std::string>{"Please Insert Disk #2 into Floppy Drive."});
  EXPECT_EQ(once(4, 0, missingOnce), prompted);
  // Steps by a twelfth of the snapshot count, giving about twelve abort points. Each one-thread
  // trace must match a three-thread run.
  for (size_t abortAt = 2; abortAt < whole.seen.size(); abortAt += whole.seen.size() / 12) {
    SCOPED_TRACE(abortAt);
    const PreparationRun::Trace aborted = once(1, abortAt, ManyFilesSet);
    EXPECT_FALSE(aborted.wizard);
    EXPECT_EQ(once(3, abortAt, ManyFilesSet), aborted);
  }
}

struct PictureCase {
  const char* name;
  const char* align;
  // Centre gives (800 - 50) / 2 = 375, Left gives 20, and Right gives 800 - 50 - 20 = 730.
  int left;  // on an 800-pixel screen, a 40 x 30 picture in a 50 x 40 panel
};

class PicturePlacement : public UnzipTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePlacement, ShownAtTheFileAfterThePictureAndPlacedByTheAlignment) {
  BuildSet({{"LOGO.BMP", Bitmap(40, 30)}, {"A.TXT", "a"}, {"B.TXT", "b"}});
  WriteConfig(std::string("[Setup - Main]\r\nBitmap File=logo.bmp\r\n") + GetParam().align);
  std::string fileWhenShown;
  ui.onProcessMessages = [&] {
    TUnzip* unzip = App().Unzip();
    // Records the current file the first time the picture panel is visible.
    if (fileWhenShown.empty() && unzip && App().MainSetup().bitmapscreen.Visible) fileWhenShown = unzip->Label2.Caption;
  };
  ExpectWizard();
  Run();
  const TMainSetup& main = App().MainSetup();
  EXPECT_EQ(fileWhenShown, "A.TXT");
  EXPECT_TRUE(main.bitmapscreen.Visible);
  // The 40 x 30 picture sits 5 pixels in, so the panel is 40 + 2 * 5 = 50 wide and 30 + 2 * 5 = 40
  // high.
  EXPECT_EQ(main.Image2.Left, 5);
  EXPECT_EQ(main.Image2.Top, 5);
  EXPECT_EQ(main.Image2.Width, 40);
  EXPECT_EQ(main.Image2.Height, 30);
  EXPECT_EQ(main.bitmapscreen.Width, 50);
  EXPECT_EQ(main.bitmapscreen.Height, 40);
  // The panel sits 30 pixels below Setup_Header2.
  EXPECT_EQ(main.bitmapscreen.Top, main.Setup_Header2.Top + 30);
  EXPECT_EQ(main.bitmapscreen.Left, GetParam().left);
  EXPECT_EQ(main.Image2.Picture.Data, Bitmap(40, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, PicturePlacement,
    ::testing::Values(PictureCase{"Centre", "", 375}, PictureCase{"Left", "Align Center=0\r\nAlign Left=1\r\n", 20},
                      PictureCase{"Right", "Align Center=0\r\n", 730},
                      PictureCase{"RightWhateverAlignRightSays", "Align Center=0\r\nAlign Right=0\r\n", 730}),
    [](const auto& p) { return std::string(p.param.name); });

// Little-endian words and double words, for hand-made picture headers.
std::string Words(std::initializer_list<int32_t> values, int bytes) {
  // Each value is written as `bytes` little-endian bytes. With 2 bytes only the low 16 bits
  // remain, so 0x300 becomes the bytes 00 03.
  std::string out;
  for (int32_t v : values)
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

// A placeable metafile of 1440 x 720 units at 1440 units an inch.
std::string PlaceableMetafile() {
  // After the leading key come the bounds 0, 0, 1440, 720 and 1440 units an inch, i.e. one inch by
  // half an inch. The test expects 96 x 48, the same size as the enhanced case.
  return Words({static_cast<int32_t>(0x9AC6CDD7)}, 4) + Words({0, 0, 0, 1440, 720, 1440}, 2) + Words({0}, 4) +
         Words({0}, 2) + Words({1, 9, 0x300, 12, 0, 3, 0, 0, 0}, 2);
}

// An enhanced metafile whose frame is 25.4 x 12.7 mm.
std::string EnhancedMetafile() {
  // The frame 2540 x 1270 is in hundredths of a millimetre: 25.4 x 12.7 mm, one inch by half an
  // inch, again expected as 96 x 48.
  return Words({1, 88, 0, 0, 95, 47, 0, 0, 2540, 1270, 0x464D4520, 0x10000, 88, 1, 1, 0, 0, 0, 1024, 768, 320, 240}, 4);
}

struct PictureFile {
  const char* name;
  const char* file;
  std::string bytes;
  int width;            // 0: not shown
  const char* warning;  // nullptr: none
};

// Only the case name is printed, keeping raw picture bytes out of test messages.
void PrintTo(const PictureFile& file, std::ostream* out) { *out << file.name; }

class PictureFiles : public UnzipTest, public ::testing::WithParamInterface<PictureFile> {};

// A picture is decoration: metafiles are measured and shown, a picture that
// cannot be read is left out with a warning, and the preparation goes on.
TEST_P(PictureFiles, ShownOrLeftOutWithAWarning) {
  const PictureFile& c = GetParam();
  // The picture is archived before A.TXT, so a readable one is shown during the preparation.
  BuildSet({{c.file, c.bytes}, {"A.TXT", "a"}, {"B.TXT", "b"}});
  WriteConfig(std::string("[Setup - Main]\r\nBitmap File=") + c.file + "\r\n");
  ExpectWizard();
  Run();
  const TMainSetup& main = App().MainSetup();
  EXPECT_TRUE(wizardShown);
  EXPECT_EQ(CountText(ui, "Error Expanding Files!!"), 0u);
  // Shown exactly when a width is expected, with the height half the width. A picture that cannot
  // be read still gives no expansion error.
  EXPECT_EQ(main.bitmapscreen.Visible, c.width != 0);
  if (c.width != 0) {
    EXPECT_EQ(main.Image2.Width, c.width);
    EXPECT_EQ(main.Image2.Height, c.width / 2);
  }
  EXPECT_EQ(TextsOf(ui, ScriptedUi::Kind::Warning),
            c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFiles,
    ::testing::Values(PictureFile{"PlaceableMetafile", "LOGO.WMF", PlaceableMetafile(), 96, nullptr},
                      PictureFile{"EnhancedMetafile", "LOGO.EMF", EnhancedMetafile(), 96, nullptr},
                      PictureFile{"UnknownFormat", "LOGO.GIF", "GIF89a", 0,
                                  "The picture LOGO.GIF is not shown: Unknown picture file extension (.GIF)"},
                      PictureFile{"DamagedBitmap", "LOGO.BMP", "BM not really", 0,
                                  "The picture LOGO.BMP is not shown: Bitmap image is not valid"},
                      PictureFile{"MetafileWithoutPlacement", "LOGO.WMF", Words({1, 9, 0x300}, 2), 0,
                                  "The picture LOGO.WMF is not shown: Metafile is not valid"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnzipTest, PictureThatIsTheLastFileIsNotShown) {
  // The picture is archived last, so no later file follows it and the panel never appears.
  BuildSet({{"A.TXT", "a"}, {"LOGO.BMP", Bitmap(8, 8)}});
  WriteConfig("[Setup - Main]\r\nBitmap File=LOGO.BMP\r\n");
  ExpectWizard();
  Run();
  EXPECT_TRUE(wizardShown);
  EXPECT_FALSE(App().MainSetup().bitmapscreen.Visible);
}

TEST_F(UnzipTest, SegmentProbeNameAndDiskNumber) {
  App().MainSetup().FormShow();
  TUnzip& unzip = *App().Unzip();
  // Calls the stage's before-segment handler directly for disk 12. The probe path is built with
  // different capitals than the name passed in, and the prompt is shown twice.
  unzip.SegCompEZ1SegBefore(TSegMode::smExpand, "wuxsetup.012", 12);
  EXPECT_EQ(unzip.SegProbePath, "C:\\SETUP\\WUXSetup.012");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Please Insert Disk #12 into Floppy Drive.",
                                                  "Please Insert Disk #12 into Floppy Drive."}));
}

}  // namespace
}  // namespace wux::test
