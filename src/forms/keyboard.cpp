/*
 * Answers a form's keyboard questions from one fixed list of stops that a subclass supplies. Every
 * answer reads the form's current state through Usable, which needs the control visible and
 * enabled and its stop's page shown (PageShown). WizardKeyboard ties pages to the notebook's page
 * index and page -1 to Panel1; SelectDirectoryKeyboard keeps every page shown. NextFocus is the
 * only method that keeps state: the last section it saw.
 */
#include "forms/keyboard.h"

#include <cctype>

#include "forms/select_directory.h"
#include "forms/wizard.h"

namespace wux {
namespace {

// Goes through unsigned char so that bytes above 127 never reach toupper as negative values.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

const FormKeyboard::Stop* FormKeyboard::StopOf(const TControl& control) const {
  for (const Stop& stop : stops_)
    if (stop.control == &control) return &stop;
  return nullptr;
}

char FormKeyboard::Accelerator(const TControl& control) const {
  const Stop* stop = StopOf(control);
  return stop ? stop->accelerator : 0;
}

std::string FormKeyboard::Caption(const TControl& control, const std::string& caption) const {
  const char letter = Accelerator(control);
  // A caption holding any '&' counts as already marked, and a control without a letter keeps its
  // caption.
  if (letter == 0 || caption.find('&') != std::string::npos) return caption;
  // The letter where a word begins, else anywhere.
  size_t at = std::string::npos;
  // E.g. letter 'R' and "Browse": the 'r' at index 1 begins no word, so it is kept as the fallback
  // and the result is "B&rowse"; a later word-initial match would replace it and end the loop.
  for (size_t i = 0; i < caption.size(); ++i) {
    if (Upper(caption[i]) != letter) continue;
    if (i == 0 || caption[i - 1] == ' ') {
      at = i;
      break;
    }
    if (at == std::string::npos) at = i;
  }
  return at == std::string::npos ? caption : caption.substr(0, at) + "&" + caption.substr(at);
}

const TControl* FormKeyboard::ControlFor(char letter) const {
  if (letter == 0) return nullptr;
  // The first usable stop wins; letters used twice, such as 'D' for decline (page 1) and CheckBox2
  // (page 3), sit on different pages, so at most one of each pair is usable at a time.
  for (const Stop& stop : stops_)
    if (stop.accelerator == Upper(letter) && Usable(*stop.control)) return stop.control;
  return nullptr;
}

bool FormKeyboard::Usable(const TControl& control) const {
  const Stop* stop = StopOf(control);
  // A control with no stop is checked against page -1.
  return control.Visible && control.Enabled && PageShown(stop ? stop->page : -1);
}

bool FormKeyboard::TabStop(const TControl& control) const {
  const Stop* stop = StopOf(control);
  if (!stop || !Usable(control)) return false;
  if (!stop->radio) return true;
  if (stop->radio->Checked) return true;
  // An unchecked radio button is a stop only for a group without a usable
  // checked button, and then only the first usable one.
  const TRadioButton* first = nullptr;
  for (const TRadioButton* other : stop->radio->Group) {
    if (!Usable(*other)) continue;
    if (other->Checked) return false;
    if (!first) first = other;
  }
  return first == stop->radio;
}

const TControl* FormKeyboard::NextTabStop(const TControl* from, int step) const {
  const auto count = static_cast<int>(stops_.size());
  if (count == 0) return nullptr;
  // Starting one before the first or one after the last makes the first step land on index 0 or
  // count-1 when `from` is nullptr or not listed.
  int at = step > 0 ? -1 : count;
  for (int i = 0; i < count; ++i)
    if (stops_[static_cast<size_t>(i)].control == from) at = i;
  // Makes count steps, so `from` itself is the last candidate and a sole tab stop returns itself.
  for (int n = 1; n <= count; ++n) {
    // The double modulo keeps backward steps in range: with 20 stops, at 0 and step -1, (-1 % 20 +
    // 20) % 20 is 19.
    const int i = ((at + n * (step > 0 ? 1 : -1)) % count + count) % count;
    const TControl* candidate = stops_[static_cast<size_t>(i)].control;
    if (TabStop(*candidate)) return candidate;
  }
  return nullptr;
}

const TRadioButton* FormKeyboard::ArrowTarget(const TControl& from, int step) const {
  const Stop* stop = StopOf(from);
  if (!stop || !stop->radio) return nullptr;
  const std::vector<TRadioButton*>& group = stop->radio->Group;
  const auto count = static_cast<int>(group.size());
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (group[static_cast<size_t>(i)] == stop->radio) at = i;
  // Stops short of coming round, so the button itself is never returned and a group of one gives
  // nullptr.
  for (int n = 1; n < count; ++n) {
    const TRadioButton* candidate =
        group[static_cast<size_t>(((at + n * (step > 0 ? 1 : -1)) % count + count) % count)];
    if (Usable(*candidate)) return candidate;
  }
  return nullptr;
}

const TControl* FormKeyboard::FocusTarget(const TControl* focused, bool sectionChanged) const {
  // After a section change a control on a page loses the focus, while one on page -1, such as a
  // bar button, keeps it.
  if (const Stop* stop = focused ? StopOf(*focused) : nullptr; stop && Usable(*focused))
    if (!sectionChanged || stop->page < 0) return focused;
  if (const TControl* first = FirstFocus(); first && Usable(*first)) return first;
  return NextTabStop(nullptr, 1);
}

const TControl* FormKeyboard::NextFocus(const TControl* focused) {
  const int section = Section();
  // focusSection_ starts at, and is reset to, -1000, which no page index equals, so the first call
  // counts as a change.
  const bool changed = section != focusSection_;
  focusSection_ = section;
  return FocusTarget(focused, changed);
}

// The wizard.

WizardKeyboard::WizardKeyboard(const TWUX& w)
    : FormKeyboard({
          At(w.Memo1, 0, 0),
          At(w.Memo3, 0, 1),
          At(w.decline, 'D', 1),
          At(w.accept, 'A', 1),
          At(w.Memo2, 0, 2),
          At(w.browse, 'R', 2),
          At(w.CreateFolder, 0, 3),
          At(w.Folders, 0, 3),
          At(w.CheckBox1, 'S', 3),
          At(w.CheckBox2, 'D', 3),
          At(w.full, 'F', 4),
          At(w.min, 'O', 4),
          At(w.RadioButton1, 'L', 5),
          At(w.RadioButton2, 'R', 5),
          At(w.reboot, 'W', 5),
          At(w.Memo4, 0, 5),
          At(w.cancel, 'C'),
          At(w.back, 'B'),
          At(w.next, 'N'),
          At(w.install, 'I'),
      }),
      wizard_(w) {}

bool WizardKeyboard::PageShown(int page) const {
  if (page < 0) return wizard_.Panel1.Visible && wizard_.Panel1.Enabled;
  return page == wizard_.Notebook1.PageIndex;
}

int WizardKeyboard::Section() const { return wizard_.Notebook1.PageIndex; }

const TButton* WizardKeyboard::DefaultButton() const {
  // Install is tried before Next, so when both are usable Enter presses Install.
  for (const TButton* button : {&wizard_.install, &wizard_.next})
    if (Usable(*button)) return button;
  return nullptr;
}

const TButton* WizardKeyboard::CancelButton() const { return Usable(wizard_.cancel) ? &wizard_.cancel : nullptr; }

const TControl* WizardKeyboard::FirstFocus() const {
  switch (wizard_.Notebook1.PageIndex) {
    case 1: return &wizard_.Memo3;
    case 5: return &wizard_.install;
    // No first control here, so FocusTarget falls back to the first tab stop.
    case 6: return nullptr;
    default: return &wizard_.next;
  }
}

// Select Directory.

SelectDirectoryKeyboard::SelectDirectoryKeyboard(const TForm3& d)
    : FormKeyboard({
          At(d.Memo1),
          At(d.Edit1),
          At(d.DirectoryListBox1),
          At(d.DriveComboBox1),
          At(d.BitBtn1, 'O'),
          At(d.BitBtn2, 'C'),
      }),
      dialog_(d) {}

const TButton* SelectDirectoryKeyboard::DefaultButton() const {
  return dialog_.BitBtn1.Default && Usable(dialog_.BitBtn1) ? &dialog_.BitBtn1 : nullptr;
}

const TButton* SelectDirectoryKeyboard::CancelButton() const {
  return dialog_.BitBtn2.Cancel && Usable(dialog_.BitBtn2) ? &dialog_.BitBtn2 : nullptr;
}

const TControl* SelectDirectoryKeyboard::FirstFocus() const { return &dialog_.BitBtn1; }

}  // namespace wux
