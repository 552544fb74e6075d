/*
 * Text views of the setup forms for the console front end. Each view renders its form as text and
 * lists the answers it takes. It turns a parsed answer into the form's own handlers, mostly
 * through SetupApplication::Dispatch. ConsoleView keeps the last text it printed, so an unchanged
 * page is not printed twice. ParseCommand splits every answer into a lower-cased word and the
 * rest, and each Handle matches these with Is.
 */
#include "ui/console/console_views.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "forms/main_setup.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "forms/unzip.h"
#include "forms/wizard.h"
#include "platform/code_page.h"
#include "ui/console/console_front_end.h"

namespace wux::console {
namespace {

// A caption without its accelerator mark.
std::string Plain(const std::string& caption) {
  // Drops every '&': "&Next >" gives "Next >".
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  return s;
}

std::string Rule(const std::string& title) {
  std::string line = "---- " + title + " ";
  // Pads the line to 64 columns: "Setup" makes "---- Setup " of 11 characters plus 53 dashes. A
  // longer line keeps its length.
  if (line.size() < 64) line.append(64 - line.size(), '-');
  return line + "\n";
}

void AddLines(StringOutput& out, const std::vector<std::string>& lines, bool dropTrailingEmpty) {
  size_t count = lines.size();
  while (dropTrailingEmpty && count > 0 && lines[count - 1].empty()) --count;
  for (size_t i = 0; i < count; ++i) out << "  " << lines[i] << "\n";
}

std::string Mark(bool on, bool radio) { return radio ? (on ? "(*)" : "( )") : (on ? "[x]" : "[ ]"); }

// The wizard's pages by what they are for: the form names them "page1",
// "Page2", ... .
const char* PageTitle(int index) {
  static const char* const kTitles[] = {"Warning",        "Licence Agreement", "Destination Directory",
                                        "Program Folder", "Install Type",      "Ready to Install",
                                        "Installing"};
  // Any other index, such as -1, gives an empty title.
  return index >= 0 && index < static_cast<int>(std::size(kTitles)) ? kTitles[index] : "";
}

// "choose 1 to 7", for a list of `count` numbered entries.
std::string NumberRange(size_t count) {
  if (count == 0) return "the list is empty";
  if (count == 1) return "the only one is 1";
  return "choose 1 to " + std::to_string(count);
}

// The number an answer is made of, or -1; at most six digits.
int NumberOf(const Command& c) {
  // Six digits at most keeps std::stoi within int. A word with more after it, such as "3 x", is
  // not a number.
  if (c.word.empty() || !c.rest.empty() || c.word.size() > 6) return -1;
  for (char ch : c.word)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
  // "0" gives 0, which the callers report as outside the list.
  return std::stoi(c.word);
}

class MainView : public ConsoleView {
public:
  MainView(ConsoleFrontEnd& front, TMainSetup& form) : ConsoleView(front), form_(form) {}
  void Show() override {
    StringOutput out;
    out << Rule(form_.Caption) << form_.Setup_Header.Caption << "\n" << form_.Setup_Header2.Caption << "\n";
    out << "(" << form_.Setup_Copyright.Caption << ")\n";
    front_.Print(out.Text());
  }
  void Refresh() override {
    // The picture is announced once, the first time the splash screen is visible.
    if (form_.bitmapscreen.Visible && !pictureShown_) {
      pictureShown_ = true;
      front_.Print("[picture " + form_.Config.BitmapFile + ", " + std::to_string(form_.Image2.Width) + " x " +
                   std::to_string(form_.Image2.Height) + "]\n");
    }
  }
  void Hide() override { front_.Print(Rule("WUX Setup has ended")); }
  void Interrupt() override { form_.CloseRequest(); }

private:
  TMainSetup& form_;
  bool pictureShown_ = false;
};

class UnzipView : public ConsoleView {
public:
  UnzipView(ConsoleFrontEnd& front, TUnzip& form) : ConsoleView(front), form_(form) {}
  void Show() override { front_.Print(Rule(form_.Caption) + "(Ctrl-C to abort)\n"); }
  void Refresh() override {
    // A line is printed only when the label changes, with the progress bar's position and maximum,
    // as in "  [3/12] name". An empty label is remembered but not printed.
    if (form_.Label2.Caption == label_) return;
    label_ = form_.Label2.Caption;
    if (!label_.empty())
      front_.Print("  [" + std::to_string(form_.ProgressBar2.Position) + "/" + std::to_string(form_.ProgressBar2.Max) +
                   "] " + label_ + "\n");
  }
  // Ctrl-C acts as a click on the preparation window.
  void Interrupt() override { form_.FormClick(); }

private:
  TUnzip& form_;
  std::string label_;
};

class WizardView : public ConsoleView {
public:
  WizardView(ConsoleFrontEnd& front, TWUX& form) : ConsoleView(front), form_(form) {}
  bool TakesInput() const override { return true; }

  void Refresh() override {
    // Only on page 6 is a line printed, with the destination, each time the source caption
    // changes.
    if (form_.Notebook1.PageIndex != 6 || form_.source.Caption == source_) return;
    source_ = form_.source.Caption;
    front_.Print("  " + source_ + " -> " + form_.Dest.Caption + "\n");
  }

  std::string Render() override {
    TWUX& w = form_;
    StringOutput out;
    out << Rule(w.Caption + " - " + PageTitle(w.Notebook1.PageIndex));
    switch (w.Notebook1.PageIndex) {
      case 0: AddLines(out, w.Memo1.Lines, true); break;
      case 1:
        out << w.Label3.Caption << "\n\n";
        AddLines(out, w.Memo3.Lines, false);
        out << "\n" << w.Label4.Caption << "\n";
        break;
      case 2:
        AddLines(out, w.Memo2.Lines, false);
        out << "\n" << w.GroupBox1.Caption << ": " << w.Label1.Caption << "\n";
        break;
      case 3:
        out << w.FoldersTitle.Caption << "\n\n  Program folder: " << w.CreateFolder.Text << "\n";
        for (size_t i = 0; i < w.Folders.Items.size(); ++i) out << "  " << i + 1 << ". " << w.Folders.Items[i] << "\n";
        out << "  " << Mark(w.CheckBox1.Checked, false) << " " << w.CheckBox1.Caption << "\n";
        out << "  " << Mark(w.CheckBox2.Checked, false) << " " << w.CheckBox2.Caption << "\n";
        break;
      case 4:
        out << w.InstallTypeTitle.Caption << "\n\n";
        out << "  1 " << Mark(w.full.Checked, true) << " " << w.full.Caption << "\n";
        out << "  2 " << Mark(w.min.Checked, true) << " " << w.min.Caption << "\n";
        break;
      case 5: {
        out << w.ReadyTitle.Caption << "\n\n";
        int n = 1;
        // Numbers are fixed by position, so a hidden choice leaves a gap and 1, 2 and 3 still
        // match what Handle takes.
        for (const TRadioButton* r : {&w.RadioButton1, &w.RadioButton2, &w.reboot}) {
          const int number = n++;
          if (!r->Visible) continue;
          out << "  " << number << " " << Mark(r->Checked, true) << " " << r->Caption
              << (r->Enabled ? "" : " (not available)") << "\n";
          if (r == &w.RadioButton1 && !w.Label2.Caption.empty()) out << "        " << w.Label2.Caption << "\n";
        }
        out << "\n";
        AddLines(out, w.Memo4.Lines, false);
        break;
      }
      // Page 6, like any other index, shows the source and destination captions.
      default: out << "  " << w.source.Caption << "\n  " << w.Dest.Caption << "\n"; break;
    }
    return out.Text();
  }

  std::string Choices() override { return Offered() + " > "; }

  std::string Refusal(const std::string& answer) override {
    // An empty line is Next too, which this page does not offer.
    if (const Command c = ParseCommand(answer); c.word.empty() || Is(c, {"n", "next"}))
      return "Next is not offered here: " + Offered() + ".\n";
    return ConsoleView::Refusal(answer);
  }

  // The answers the page takes now, as the prompt lists them.
  std::string Offered() {
    TWUX& w = form_;
    std::string s;
    auto add = [&s](const std::string& text) { s += (s.empty() ? "" : ", ") + text; };
    switch (w.Notebook1.PageIndex) {
      case 1: add("a = " + w.accept.Caption + ", d = " + w.decline.Caption); break;
      case 2: add("r = " + w.browse.Caption); break;
      case 3: add("f NAME = folder name, number = pick a folder, s / d = toggle Start Menu / Desktop"); break;
      case 4: add("1 / 2 = install type"); break;
      case 5: {
        // Only the choices the page shows and offers.
        std::string numbers;
        int n = 1;
        for (const TRadioButton* r : {&w.RadioButton1, &w.RadioButton2, &w.reboot}) {
          const int number = n++;
          // Hidden or disabled choices are left out, while the rest keep their numbers.
          if (r->Visible && r->Enabled) numbers += (numbers.empty() ? "" : " / ") + std::to_string(number);
        }
        if (!numbers.empty()) add(numbers + " = when installed");
        break;
      }
      default: break;
    }
    if (w.Panel1.Visible) {
      for (const TButton* b : {&w.cancel, &w.back, &w.next, &w.install}) {
        const std::string caption = Plain(b->Caption);
        if (b->Visible && b->Enabled)
          add(static_cast<char>(std::tolower(static_cast<unsigned char>(caption[0]))) + (" = " + caption));
      }
    } else {
      // With the button panel hidden, only the close box is left.
      add("q = close");
    }
    return s;
  }

  bool Handle(const std::string& answer) override {
    TWUX& w = form_;
    const Command c = ParseCommand(answer);
    SetupApplication& app = front_.App();
    auto run = [&app](const std::function<void()>& handler) {
      app.Dispatch(handler);
      return true;
    };
    // Close and print work on every page and are checked before any button or page answer.
    if (Is(c, {"q", "close"})) return run([&] { w.CloseRequest(); });
    if (Is(c, {"p", "print"})) {
      PrintAgain();
      return true;
    }
    if (w.Panel1.Visible) {
      // A button is taken only while it is shown and enabled. Otherwise the answer falls through
      // to the page's own answers, and then to a refusal.
      if ((c.word.empty() || Is(c, {"n", "next"})) && w.next.Visible && w.next.Enabled)
        return run([&] { w.nextClick(); });
      if (Is(c, {"b", "back"}) && w.back.Visible && w.back.Enabled) return run([&] { w.backClick(); });
      if (Is(c, {"c", "cancel"}) && w.cancel.Visible && w.cancel.Enabled) return run([&] { w.cancelClick(); });
      if (Is(c, {"i", "install"}) && w.install.Visible && w.install.Enabled) return run([&] { w.installClick(); });
    }
    switch (w.Notebook1.PageIndex) {
      case 1:
        if (Is(c, {"a", "accept"})) return run([&] { w.acceptClick(); });
        if (Is(c, {"d", "decline"})) return run([&] { w.declineClick(); });
        break;
      case 2:
        if (Is(c, {"r", "browse"})) return run([&] { w.browseClick(); });
        break;
      case 3:
        if (Is(c, {"f", "folder"})) {
          if (c.rest.empty())
            front_.Print("Type f and the folder name (f My Programs); f \"\" leaves the program folder empty.\n");
          else
            w.CreateFolder.SetText(c.rest == "\"\"" ? "" : c.rest);
          return true;
        }
        if (Is(c, {"s", "startmenu"})) return Toggle(w.CheckBox1);
        if (Is(c, {"d", "desktop"})) return Toggle(w.CheckBox2);
        if (const int n = NumberOf(c); n >= 0) {
          if (n < 1 || n > static_cast<int>(w.Folders.Items.size())) {
            front_.Print("There is no folder " + c.word + " in the list: " + NumberRange(w.Folders.Items.size()) +
                         ".\n");
            return true;
          }
          // The folder is selected first so that the double-click handler acts on it.
          w.Folders.ItemIndex = n - 1;
          return run([&] { w.FoldersDblClick(); });
        }
        break;
      case 4:
        if (Is(c, {"1", "full"})) return Pick(w.full);
        if (Is(c, {"2", "network"})) return Pick(w.min);
        break;
      case 5:
        if (Is(c, {"1", "launch"})) return Pick(w.RadioButton1);
        if (Is(c, {"2", "return"})) return Pick(w.RadioButton2);
        if (Is(c, {"3", "reboot"})) return Pick(w.reboot);
        break;
      default: break;
    }
    return false;
  }

  void EndOfInput() override { form_.CloseRequest(); }
  void Interrupt() override {
    if (form_.InstallRunning)
      front_.Print("The installation is running and cannot be interrupted.\n");
    else
      form_.CloseRequest();
  }

private:
  static bool Toggle(TCheckBox& box) {
    // Returns false for a hidden or disabled box, so the answer is refused rather than passed
    // over.
    if (box.Visible && box.Enabled) box.Checked = !box.Checked;
    return box.Visible && box.Enabled;
  }
  static bool Pick(TRadioButton& button) {
    if (button.Visible && button.Enabled) button.Check();
    return button.Visible && button.Enabled;
  }

  TWUX& form_;
  // Starts with the caption at creation, so Refresh prints only later changes. It relies on form_
  // being declared, and so bound, before it.
  std::string source_ = form_.source.Caption;
};

class SelectDirectoryView : public ConsoleView {
public:
  SelectDirectoryView(ConsoleFrontEnd& front, TForm3& form) : ConsoleView(front), form_(form) {}
  bool TakesInput() const override { return true; }

  std::string Render() override {
    TForm3& f = form_;
    StringOutput out;
    out << Rule(f.Caption);
    AddLines(out, f.Memo1.Lines, false);
    out << f.Label1.Caption << ": " << f.Edit1.Text << "\n" << f.Label2.Caption << ":\n";
    const auto& items = f.DirectoryListBox1.Items();
    for (size_t i = 0; i < items.size(); ++i)
      out << "  " << i + 1 << ". " << std::string(static_cast<size_t>(items[i].Level) * 2, ' ') << items[i].Name
          << "\n";
    out << f.Label3.Caption << " ";
    for (char d : f.DriveComboBox1.Drives)
      out << (d == f.DriveComboBox1.Drive ? "[" : " ") << d << ":" << (d == f.DriveComboBox1.Drive ? "]" : " ");
    out << "\n";
    return out.Text();
  }

  std::string Choices() override {
    return "number = open folder, .. = up, X: = drive, t TEXT = type a path, o = OK, c = Cancel > ";
  }

  bool Handle(const std::string& answer) override {
    TForm3& f = form_;
    SetupApplication& app = front_.App();
    const Command c = ParseCommand(answer);
    auto run = [&app](const std::function<void()>& handler) {
      app.Dispatch(handler);
      return true;
    };
    // An empty line means OK.
    if (c.word.empty() || Is(c, {"o", "ok"})) return run([&] { f.BitBtn1Click(); });
    if (Is(c, {"c", "cancel"})) return run([&] { f.BitBtn2Click(); });
    if (Is(c, {"q", "close"})) return run([&] { f.CloseRequest(); });
    if (Is(c, {"t", "type"})) {
      f.Edit1.SetText(c.rest);
      return true;
    }
    // A line with a backslash is taken whole as the path, trimmed and with its letter case kept.
    // This test comes before the drive and ".." tests, so "c:\" is a path and "c:" is a drive.
    if (answer.find('\\') != std::string::npos) {
      f.Edit1.SetText(Trimmed(answer));
      return true;
    }
    if (c.word == "..") {
      const auto& items = f.DirectoryListBox1.Items();
      // Searching from the bottom, the last open folder followed by another open one is the parent
      // of the deepest open folder, and double-clicking it goes up. With only one folder open,
      // nothing happens.
      for (size_t i = items.size(); i-- > 0;)
        if (items[i].Open && i + 1 < items.size() && items[i + 1].Open)
          return run([&, i] { f.DirectoryListBox1DblClick(static_cast<int>(i)); });
      return true;
    }
    if (c.word.size() == 2 && c.word[1] == ':' && std::isalpha(static_cast<unsigned char>(c.word[0]))) {
      const std::vector<char>& drives = f.DriveComboBox1.Drives;
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c.word[0])));
      if (std::find(drives.begin(), drives.end(), letter) != drives.end())
        return run([&] { f.DriveComboBox1.SetDrive(letter); });
      std::string known;
      for (size_t i = 0; i < drives.size(); ++i)
        known += (i == 0 ? "" : i + 1 == drives.size() ? " and " : ", ") + std::string(1, drives[i]) + ":";
      front_.Print(std::string("There is no drive ") + letter + ":; the drives are " + known + ".\n");
      return true;
    }
    if (const int n = NumberOf(c); n >= 0) {
      const size_t count = f.DirectoryListBox1.Items().size();
      // Numbers are 1-based as listed, while the handler takes the 0-based index.
      if (n >= 1 && n <= static_cast<int>(count)) return run([&] { f.DirectoryListBox1DblClick(n - 1); });
      front_.Print("There is no folder " + c.word + " in the list: " + NumberRange(count) + ".\n");
      return true;
    }
    return false;
  }

  void EndOfInput() override { form_.CloseRequest(); }
  void Interrupt() override { form_.CloseRequest(); }

private:
  static std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    // Trims blanks and tabs only; an all-blank line gives an empty string.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }
  TForm3& form_;
};

}  // namespace

std::string ConsoleView::Refusal(const std::string& answer) {
  return "Unknown answer \"" + QuotedAnswer(answer) + "\".\n";
}

std::string QuotedAnswer(const std::string& answer) {
  // Answers within the limit are quoted whole.
  if (answer.size() <= kQuotedAnswerLength) return answer;
  // Whole characters only: a two-byte character of a double-byte code page
  // is kept or left out, never cut in halves.
  size_t end = 0;
  // end moves forward by whole characters while the next boundary stays within
  // kQuotedAnswerLength. With a limit of 4, "abc" followed by a two-byte character gives ends 1, 2
  // and 3, and then 5, which is over the limit, so "abc..." is returned. Since the answer is
  // longer than the limit, answer[end] is always inside it.
  for (size_t next = 1; next <= kQuotedAnswerLength; next = end + (IsLeadByte(answer[end]) ? 2 : 1)) end = next;
  return answer.substr(0, end) + "...";
}

void ConsoleView::PrintIfChanged() {
  const std::string text = Render();
  // An unchanged page is not printed again, for example after a refused answer.
  if (text == shown_) return;
  shown_ = text;
  front_.Print(text);
}

Command ParseCommand(const std::string& answer) {
  const size_t a = answer.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = answer.find_first_of(" \t", a);
  Command c;
  c.word = answer.substr(a, b == std::string::npos ? std::string::npos : b - a);
  // Only the word is lower-cased; the rest keeps its case for names and paths.
  for (char& ch : c.word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (b != std::string::npos) {
    const size_t r = answer.find_first_not_of(" \t", b);
    if (r != std::string::npos) {
      const size_t e = answer.find_last_not_of(" \t");
      // The rest runs from the next non-blank to the last non-blank: "  F  My Programs  " gives
      // the word "f" and the rest "My Programs".
      c.rest = answer.substr(r, e - r + 1);
    }
  }
  return c;
}

bool Is(const Command& c, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (c.word == w) return true;
  return false;
}

std::unique_ptr<ConsoleView> MakeMainView(ConsoleFrontEnd& front, TMainSetup& form) {
  return std::make_unique<MainView>(front, form);
}
std::unique_ptr<ConsoleView> MakeUnzipView(ConsoleFrontEnd& front, TUnzip& form) {
  return std::make_unique<UnzipView>(front, form);
}
std::unique_ptr<ConsoleView> MakeWizardView(ConsoleFrontEnd& front, TWUX& form) {
  return std::make_unique<WizardView>(front, form);
}
std::unique_ptr<ConsoleView> MakeSelectDirectoryView(ConsoleFrontEnd& front, TForm3& form) {
  return std::make_unique<SelectDirectoryView>(front, form);
}

}  // namespace wux::console
