#pragma once
// What the keyboard does in a form, written down once for every toolkit.
//
// A form's keyboard is the list of controls that take the focus, in Tab
// order, each with the letter that Alt presses; the button that Enter
// presses and the one that Esc presses; the control that takes the focus
// when the form, or a page of it, shows; and how the arrow keys move
// through a radio group. The Qt and Win32 views build their tab chains,
// button captions, default buttons and focus moves from it, so both
// toolkits behave alike. It holds no toolkit state and draws nothing.
//
// The answers are for the form's state at the moment asked. A control is
// usable when it is visible and enabled and so is what holds it (the
// wizard's page, the button bar).
//
// Keys that a control keeps for itself: an editable memo takes Enter (a
// new line) and Ctrl+Tab (a tab character); no memo takes Tab or Esc, so
// Tab moves on and Esc reaches the form. A focused push button answers
// Enter itself; elsewhere Enter presses the default button.

#include <string>
#include <vector>

#include "forms/controls.h"

namespace wux {

class TWUX;
class TForm3;

class FormKeyboard {
public:
  // A control that can take the focus.
  struct Stop {
    const TControl* control = nullptr;
    char accelerator = 0;                 // the upper-case letter that Alt presses; 0 for none
    int page = -1;                        // the page it sits on; -1 for none (it is on every page)
    const TRadioButton* radio = nullptr;  // the control as a radio button, when it is one
  };

  virtual ~FormKeyboard() = default;
  FormKeyboard(const FormKeyboard&) = delete;
  FormKeyboard& operator=(const FormKeyboard&) = delete;

  // Every control that can ever take the focus, in Tab order, whatever is
  // shown now.
  const std::vector<Stop>& TabOrder() const { return stops_; }
  // The stop of a control; nullptr for a control that never takes the focus.
  const Stop* StopOf(const TControl& control) const;
  char Accelerator(const TControl& control) const;
  // A caption as a toolkit shows it: '&' before the accelerator letter
  // (either case) where it begins a word, else where it first occurs. A
  // caption that marks its letter already is kept as it is.
  std::string Caption(const TControl& control, const std::string& caption) const;
  // The usable control whose accelerator is this letter (either case).
  const TControl* ControlFor(char letter) const;

  // Shown and enabled, and so is what holds it.
  bool Usable(const TControl& control) const;
  // Tab stops at this moment: usable controls, and of a radio group only
  // the checked button (the first usable one when none is checked).
  bool TabStop(const TControl& control) const;
  // The tab stop Tab (step 1) or Shift+Tab (step -1) moves to from
  // `from`, going round; from nullptr the first (or last) one. nullptr when
  // nothing can take the focus.
  const TControl* NextTabStop(const TControl* from, int step) const;
  // The radio button an arrow key moves to and selects: the next usable
  // button of the group of `from` (step 1: Down or Right, -1: Up or Left),
  // going round. nullptr when `from` is no radio button or is alone.
  const TRadioButton* ArrowTarget(const TControl& from, int step) const;

  // The button Enter presses; nullptr when Enter presses nothing.
  virtual const TButton* DefaultButton() const = 0;
  // The button Esc presses; nullptr when Esc presses nothing.
  virtual const TButton* CancelButton() const = 0;
  // Changes whenever the focus must be placed anew (the wizard's page).
  virtual int Section() const { return 0; }

  // Where the focus belongs. `focused` is the control that has it (nullptr
  // when it is on none of the form's controls); `sectionChanged` says that
  // the form has just shown, or shows another page, since the focus was
  // last placed. A usable control keeps the focus unless a new page shows
  // and it sits on the old one; otherwise the section's first control
  // takes it, else the first tab stop. nullptr when nothing can take it.
  const TControl* FocusTarget(const TControl* focused, bool sectionChanged) const;
  // FocusTarget for a view that places the focus after every change: the
  // section counts as changed when it differs from the one of the last
  // call, or when the form has shown since (ResetFocus).
  const TControl* NextFocus(const TControl* focused);
  void ResetFocus() { focusSection_ = kNoSection; }

protected:
  explicit FormKeyboard(std::vector<Stop> stops) : stops_(std::move(stops)) {}
  // Whether the controls of a page are shown; page -1 holds the controls
  // that are on no page.
  virtual bool PageShown(int /*page*/) const { return true; }
  // The control that takes the focus when the section shows.
  virtual const TControl* FirstFocus() const = 0;

  static Stop At(const TControl& control, char accelerator = 0, int page = -1) {
    return {&control, accelerator, page, nullptr};
  }
  static Stop At(const TRadioButton& radio, char accelerator, int page = -1) {
    return {&radio, accelerator, page, &radio};
  }

private:
  static constexpr int kNoSection = -1000;
  std::vector<Stop> stops_;
  int focusSection_ = kNoSection;
};

// The wizard: each page's controls from top to bottom, then the bar's
// buttons from left to right. Enter presses Install on the Ready page and
// Next elsewhere, Esc presses Cancel. A page shows with the focus on Next
// (Install on the Ready page, the licence text on the licence page, so
// that PgDn and PgUp page through it); a bar button that has the focus
// keeps it while it stays usable.
class WizardKeyboard : public FormKeyboard {
public:
  explicit WizardKeyboard(const TWUX& wizard);
  const TButton* DefaultButton() const override;
  const TButton* CancelButton() const override;
  int Section() const override;

protected:
  bool PageShown(int page) const override;
  const TControl* FirstFocus() const override;

private:
  const TWUX& wizard_;
};

// Select Directory: the note, the path box, the folder list, the drives,
// OK and Cancel. OK has the focus when the dialog opens; Enter presses OK,
// Esc presses Cancel.
class SelectDirectoryKeyboard : public FormKeyboard {
public:
  explicit SelectDirectoryKeyboard(const TForm3& dialog);
  const TButton* DefaultButton() const override;
  const TButton* CancelButton() const override;

protected:
  const TControl* FirstFocus() const override;

private:
  const TForm3& dialog_;
};

}  // namespace wux
