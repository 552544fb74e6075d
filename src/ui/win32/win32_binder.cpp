/*
 * Makes one Win32 window per model control, records a sync closure for it, and wires the window's
 * notifications back to the model. Sync runs every closure with syncing_ set, and each hook checks
 * that flag, so a change made by a sync is never taken as user input. Most closures keep what they
 * last showed in a shared_ptr captured by value, so a refresh touches the window only when the
 * model changed. controls_ maps windows to controls for focus handling and Press, buttons_ maps
 * push buttons to their handlers, and the destructor releases the atoms that Name recorded.
 */
#include "ui/win32/win32_binder.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <tuple>

#include "forms/keyboard.h"
#include "forms/setup_application.h"
#include "platform/code_page.h"
#include "platform/text_output.h"

namespace wux::win32 {
namespace {

// The font of the system controls: the forms' default, "MS Sans Serif" 11.
const TFont kControlFont{};

// The size of a label that sizes itself to its text: the text's extent,
// never smaller than the form made it (both in pixels of the screen).
SIZE AutoSize(const Scale& scale, const TLabel& label, SIZE text) {
  // Each side takes the larger of the scaled model size and the text extent. For example, scaled
  // bounds of 75 by 20 and text measuring 90 by 18 give 90 by 20.
  return {std::max<LONG>(scale.Px(label.Width), text.cx), std::max<LONG>(scale.Px(label.Height), text.cy)};
}

// What a memo keeps of the dialog keys: an editable one Enter (a new line)
// and Ctrl+Tab (a tab character, typed here: the edit itself types none),
// none Tab or Esc, so Tab moves on and Esc reaches the form. A multi-line
// edit would also ask its parent to close on Esc: it never sees one.
LRESULT CALLBACK MemoKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  // data is the TMemo address that Memo passes to SetWindowSubclass, so the memo must outlive its
  // edit window.
  const auto& memo = *reinterpret_cast<const TMemo*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      // Starts from the edit's own answer and only removes wants, so every other code the edit
      // asks for stays.
      LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)) {
        const bool control = ::GetKeyState(VK_CONTROL) < 0;
        const WPARAM key = msg->wParam;  // VK_TAB, VK_RETURN and VK_ESCAPE are also their characters
        const bool passOn =
            key == VK_ESCAPE || (key == VK_TAB && (memo.ReadOnly || !control)) || (key == VK_RETURN && memo.ReadOnly);
        if (passOn) code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
      }
      return code;
    }
    case WM_KEYDOWN:
      // With the WM_GETDLGCODE answer above, a Tab that reaches an editable memo here is meant to
      // type a tab character. It is inserted as a tab character and the message stops.
      if (wParam == VK_TAB && !memo.ReadOnly) {
        ::SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        return 0;
      }
      // A read-only memo falls through, so its Tab key-down is swallowed by the check below like
      // the character.
      [[fallthrough]];
    case WM_CHAR:
      // The tab character of Ctrl+Tab, where Windows makes one, is typed already.
      if (wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
      break;
    // WM_NCDESTROY is the last message a window gets, so the subclass is removed there before
    // DefSubclassProc runs.
    case WM_NCDESTROY: ::RemoveWindowSubclass(window, MemoKeys, id); break;
    default: break;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

Binder::~Binder() {
  // Releases each atom recorded by Name once.
  for (ATOM atom : names_) ::GlobalDeleteAtom(atom);
}

RECT Binder::BoundsOf(const TControl& control) const {
  // The model rectangle is built in form units and then scaled as a whole. For example, Left 8 and
  // Width 75 give left 8 and right 83 before scaling.
  return Scaling().Px(RECT{control.Left, control.Top, control.Left + control.Width, control.Top + control.Height});
}

void Binder::SyncControl(HWND window, const TControl& control, SIZE size) const {
  const RECT bounds = BoundsOf(control);
  // The control's own size is used only when neither side of size is positive, as with the default
  // {}.
  if (size.cx <= 0 && size.cy <= 0) size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  RECT now{};
  ::GetWindowRect(window, &now);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&now), 2);
  if (now.left != bounds.left || now.top != bounds.top || now.right - now.left != size.cx ||
      now.bottom - now.top != size.cy)
    ::SetWindowPos(window, nullptr, bounds.left, bounds.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  const bool visible = (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  // SW_SHOWNA shows the window without activating it.
  if (visible != control.Visible) ::ShowWindow(window, control.Visible ? SW_SHOWNA : SW_HIDE);
  if ((::IsWindowEnabled(window) != FALSE) != control.Enabled) ::EnableWindow(window, control.Enabled);
}

void Binder::Sync() {
  // Set for the whole pass, so every hook fired by a closure's window messages sees Syncing() as
  // true.
  syncing_ = true;
  for (const auto& sync : syncs_) sync();
  syncing_ = false;
}

void Binder::Handle(const std::function<void()>& handler) { app_.Dispatch(handler); }

void Binder::Name(HWND window, const char* name) { names_.push_back(SetControlName(window, name)); }

// A window appears at most once. A second call rebinds it to the new control, as DriveList does
// after System.
void Binder::Register(HWND window, const TControl& control) {
  for (auto& [shown, model] : controls_)
    if (shown == window) {
      model = &control;
      return;
    }
  controls_.emplace_back(window, &control);
}

HWND Binder::WindowOf(const TControl& control) const {
  // A linear search where the first match wins.
  for (const auto& [window, model] : controls_)
    if (model == &control) return window;
  return nullptr;
}

const TControl* Binder::ControlOf(HWND window) const {
  for (const auto& [shown, model] : controls_)
    if (shown == window) return model;
  return nullptr;
}

const TButton* Binder::PushButtonOf(HWND window) const {
  const TControl* control = ControlOf(window);
  for (const auto& [button, handler] : buttons_)
    if (button == control) return button;
  return nullptr;
}

// A push button runs its recorded handler directly and takes the focus only when asked. Any other
// control gets the focus and a BM_CLICK, so its own BN_CLICKED hook updates the model.
void Binder::Press(const TControl& control, bool focus) {
  const HWND window = WindowOf(control);
  if (!window) return;
  for (const auto& [button, handler] : buttons_)
    if (button == &control) {
      if (focus) ::SetFocus(window);
      return Handle(handler);
    }
  ::SetFocus(window);
  ::SendMessageW(window, BM_CLICK, 0, 0);
}

std::wstring Binder::ShownCaption(const TControl& control, const std::string& caption) const {
  // Without a keyboard, the caption is shown exactly as the model holds it.
  return Wide(keys_ ? keys_->Caption(control, caption) : caption);
}

void Binder::SetFont(HWND window, const TFont& font) {
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(font)), TRUE);
}

void Binder::SetText(HWND window, const std::wstring& text) {
  // Compared first, because setting an edit's text sends EN_CHANGE even when the text is the same.
  if (WindowText(window) != text) ::SetWindowTextW(window, text.c_str());
}

ControlHooks& Binder::Hooks(HWND control) {
  // Each ControlHooks sits behind a unique_ptr, so the address given to AttachHooks stays valid as
  // hooks_ grows.
  hooks_.push_back(std::make_unique<ControlHooks>());
  AttachHooks(control, hooks_.back().get());
  return *hooks_.back();
}

HWND Binder::System(const wchar_t* className, HWND parent, const TControl& control, const char* name, DWORD style,
                    DWORD exStyle) {
  const RECT r = BoundsOf(control);
  const HWND window = ::CreateWindowExW(
      exStyle, className, L"", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)), ::GetModuleHandleW(nullptr), nullptr);
  Name(window, name);
  Register(window, control);
  // The controls' font, made again when the DPI changes.
  Add([this, window, dpi = std::make_shared<int>(0)] {
    // dpi starts at 0, so the first sync always sets the font; after that only a DPI change sets
    // it again.
    if (*dpi == Scaling().dpi) return;
    *dpi = Scaling().dpi;
    SetFont(window, kControlFont);
  });
  return window;
}

Label* Binder::Text(HWND parent, TLabel& label, const char* name) {
  Label* made = Own(std::make_unique<Label>(label, nullptr, fonts_));
  made->Create(L"WuxLabel", 0, WS_CHILD, parent, BoundsOf(label));
  Name(made->Handle(), name);
  using Shown = std::tuple<std::string, TFont, TAlignment, bool, bool, int>;
  auto shown = std::make_shared<std::optional<Shown>>();
  auto extent = std::make_shared<SIZE>();
  Add([this, handle = made->Handle(), &label, shown, extent] {
    // Any change to caption, font, alignment, wrapping, enabled state or DPI sets the text,
    // measures it again and repaints. Otherwise only the bounds are synced.
    Shown now{label.Caption, label.Font, label.Alignment, label.WordWrap, label.Enabled, Scaling().dpi};
    if (*shown != now) {
      *shown = now;
      SetText(handle, Wide(label.Caption));
      *extent = LineExtent(fonts_, label.Font, Wide(label.Caption));
      ::InvalidateRect(handle, nullptr, FALSE);
    }
    // Auto-size applies only when word wrap is off: the single-line extent sets the size, never
    // below the model's size.
    SyncControl(handle, label, label.AutoSize && !label.WordWrap ? AutoSize(Scaling(), label, *extent) : SIZE{});
  });
  return made;
}

Label* Binder::ShadowText(HWND parent, TRxLabel& label, const char* name) {
  Label* made = Own(std::make_unique<Label>(label, &label, fonts_));
  made->Create(L"WuxShadowLabel", 0, WS_CHILD, parent, BoundsOf(label));
  Name(made->Handle(), name);
  using Shown = std::tuple<std::string, TFont, TColor, int, int>;
  auto shown = std::make_shared<std::optional<Shown>>();
  auto extent = std::make_shared<SIZE>();
  Add([this, handle = made->Handle(), &label, shown, extent] {
    Shown now{label.Caption, label.Font, label.ShadowColor, label.ShadowSize, Scaling().dpi};
    if (*shown != now) {
      *shown = now;
      SetText(handle, Wide(label.Caption));
      const SIZE text = LineExtent(fonts_, label.Font, Wide(label.Caption));
      // The scaled shadow offset is added to both sides. For example, text measuring 80 by 16 with
      // a shadow of 2 pixels gives 82 by 18.
      const int shadow = Scaling().Px(label.ShadowSize);
      *extent = {text.cx + shadow, text.cy + shadow};
      ::InvalidateRect(handle, nullptr, FALSE);
    }
    SyncControl(handle, label, label.AutoSize ? AutoSize(Scaling(), label, *extent) : SIZE{});
  });
  return made;
}

HWND Binder::Memo(HWND parent, TMemo& memo, const char* name) {
  DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
  if (!memo.WordWrap) style |= ES_AUTOHSCROLL;
  if (memo.VerticalScrollBar) style |= WS_VSCROLL;
  const HWND window = System(L"EDIT", parent, memo, name, style, memo.Border ? WS_EX_CLIENTEDGE : 0);
  ::SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
  ::SetWindowSubclass(window, MemoKeys, 0, reinterpret_cast<DWORD_PTR>(&memo));
  auto shown = std::make_shared<std::optional<std::vector<std::string>>>();
  ControlHooks& hooks = Hooks(window);
  hooks.command = [this, window, &memo, shown](WORD code) {
    // Edits made during a sync are ignored. The typed text is split into the model's lines, and
    // shown is updated too, so the next sync does not write the same text back and reset the
    // caret.
    if (code != EN_CHANGE || syncing_) return;
    memo.Lines = SplitLines(WindowText(window));
    *shown = memo.Lines;
  };
  hooks.color = [this, &memo](HDC dc) {
    ::SetTextColor(dc, ToColorRef(memo.Font.Color));
    ::SetBkColor(dc, ToColorRef(memo.Color));
    // The brush comes from the cache keyed by colour, so the same colour reuses one brush.
    return brushes_.Get(ToColorRef(memo.Color));
  };
  auto font = std::make_shared<std::optional<std::pair<TFont, int>>>();
  Add([this, window, &memo, shown, font] {
    SyncControl(window, memo);
    // The DPI is part of the key, so a DPI change sets the memo's font again even when the font is
    // unchanged.
    if (const std::pair<TFont, int> now{memo.Font, Scaling().dpi}; *font != now) {
      *font = now;
      SetFont(window, memo.Font);
    }
    if (*shown != memo.Lines) {
      *shown = memo.Lines;
      ::SetWindowTextW(window, JoinLines(memo.Lines).c_str());
    }
    const bool readOnly = (::GetWindowLongPtrW(window, GWL_STYLE) & ES_READONLY) != 0;
    // The style bit is read back, so EM_SETREADONLY is sent only when the model's ReadOnly
    // differs.
    if (readOnly != memo.ReadOnly) ::SendMessageW(window, EM_SETREADONLY, memo.ReadOnly, 0);
  });
  return window;
}

HWND Binder::Edit(HWND parent, TEdit& edit, const char* name) {
  const HWND window = System(L"EDIT", parent, edit, name, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  Hooks(window).command = [this, window, &edit](WORD code) {
    // Typed receives the window text converted to UTF-8, and never during a sync.
    if (code == EN_CHANGE && !syncing_) edit.Typed(ToUtf8(WindowText(window)));
  };
  Add([this, window, &edit] {
    SyncControl(window, edit);
    // What was typed stays as typed, also where the model holds '?' for a
    // character the code page lacks; a text the program put there replaces it.
    if (Ansi(WindowText(window)) != edit.Text) SetText(window, Wide(edit.Text));
  });
  return window;
}

HWND Binder::Button(HWND parent, TButton& button, const char* name, std::function<void()> handler) {
  const HWND window = System(L"BUTTON", parent, button, name, WS_TABSTOP | BS_PUSHBUTTON);
  Hooks(window).command = [this, handler](WORD code) {
    if (code == BN_CLICKED && !syncing_) Handle(handler);
  };
  // Recorded so Press and PushButtonOf can reach the handler by the model button.
  buttons_.emplace_back(&button, handler);
  Add([this, window, &button] {
    SyncControl(window, button);
    SetText(window, ShownCaption(button, button.Caption));  // an '&' makes the Alt+letter accelerator
    const bool shouldBeDefault = keys_ ? keys_->DefaultButton() == &button : button.Default;
    // The low four style bits hold the button type, so this tells a default push button from a
    // plain one.
    const bool isDefault = (::GetWindowLongPtrW(window, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    if (isDefault != shouldBeDefault)
      ::SendMessageW(window, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  });
  return window;
}

void Binder::SyncTick(HWND window, const TControl& control, const std::string& caption, bool checked) {
  SyncControl(window, control);
  SetText(window, ShownCaption(control, caption));
  // The tick is sent only when the shown state differs from checked.
  if ((::SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked)
    ::SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

HWND Binder::CheckBox(HWND parent, TCheckBox& box, const char* name) {
  const HWND window = System(L"BUTTON", parent, box, name, WS_TABSTOP | BS_AUTOCHECKBOX);
  Hooks(window).command = [this, window, &box](WORD code) {
    if (code == BN_CLICKED && !syncing_) box.Checked = ::SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  Add([this, window, &box] { SyncTick(window, box, box.Caption, box.Checked); });
  return window;
}

HWND Binder::Radio(HWND parent, TRadioButton& radio, const char* name) {
  // Not an automatic radio button: the model keeps the group exclusive.
  const HWND window = System(L"BUTTON", parent, radio, name, WS_TABSTOP | BS_RADIOBUTTON);
  // After Check, RefreshViews brings every view in line, so the other buttons the model unchecks
  // are redrawn at once.
  Hooks(window).command = [this, &radio](WORD code) {
    if (code != BN_CLICKED || syncing_) return;
    radio.Check();
    app_.RefreshViews();
  };
  Add([this, window, &radio] {
    SyncTick(window, radio, radio.Caption, radio.Checked);
    // Tab reaches a group at its checked button; the arrows go on from there.
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    // Without a keyboard, every radio button stays a tab stop.
    const bool stop = !keys_ || keys_->TabStop(radio);
    if (((style & WS_TABSTOP) != 0) != stop)
      ::SetWindowLongPtrW(window, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  });
  return window;
}

HWND Binder::ListBox(HWND parent, TListBox& list, const char* name, std::function<void()> onDoubleClick) {
  const HWND window =
      System(L"LISTBOX", parent, list, name,
             WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT, WS_EX_CLIENTEDGE);
  ControlHooks& hooks = Hooks(window);
  hooks.command = [this, window, &list, onDoubleClick](WORD code) {
    if (syncing_) return;
    // LB_GETCURSEL gives -1 with no selection, which becomes ItemIndex -1.
    if (code == LBN_SELCHANGE) list.ItemIndex = static_cast<int>(::SendMessageW(window, LB_GETCURSEL, 0, 0));
    if (code == LBN_DBLCLK) {
      list.ItemIndex = static_cast<int>(::SendMessageW(window, LB_GETCURSEL, 0, 0));
      Handle(onDoubleClick);
    }
  };
  // Space does what a double-click on the selected entry does.
  hooks.key = [this, window, &list, onDoubleClick](WORD key) {
    if (key != VK_SPACE || syncing_) return false;
    list.ItemIndex = static_cast<int>(::SendMessageW(window, LB_GETCURSEL, 0, 0));
    // Space with nothing selected sets ItemIndex to -1 and runs no handler, but still counts as
    // handled.
    if (list.ItemIndex >= 0) Handle(onDoubleClick);
    return true;
  };
  auto shown = std::make_shared<std::optional<std::vector<std::string>>>();
  Add([this, window, &list, shown] {
    SyncControl(window, list);
    if (*shown != list.Items) {
      *shown = list.Items;
      ::SendMessageW(window, LB_RESETCONTENT, 0, 0);
      for (const std::string& item : list.Items)
        ::SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    // An ItemIndex of -1 clears the list's selection.
    if (::SendMessageW(window, LB_GETCURSEL, 0, 0) != list.ItemIndex)
      ::SendMessageW(window, LB_SETCURSEL, list.ItemIndex, 0);
  });
  return window;
}

HWND Binder::Progress(HWND parent, TProgressBar& bar, const char* name) {
  const HWND window = System(PROGRESS_CLASSW, parent, bar, name, 0);
  // Starts at the progress bar's default range, 0 to 100 at position 0, so a model with those
  // values sends nothing on the first sync.
  auto shown = std::make_shared<std::tuple<int, int, int>>(0, 100, 0);
  Add([this, window, &bar, shown] {
    SyncControl(window, bar);
    // A Max below Min is raised to Min; for example, Min 10 and Max 5 give the range 10 to 10.
    const std::tuple<int, int, int> now{bar.Min, std::max(bar.Min, bar.Max), bar.Position};
    if (now == *shown) return;
    *shown = now;
    ::SendMessageW(window, PBM_SETRANGE32, bar.Min, std::max(bar.Min, bar.Max));
    ::SendMessageW(window, PBM_SETPOS, bar.Position, 0);
  });
  return window;
}

Panel* Binder::Group(HWND parent, TGroupBox& group, const char* name) {
  Panel* made = Plain(std::make_unique<Panel>(Panel::Look::Group, &fonts_, &kControlFont), parent, group, name);
  Add([this, handle = made->Handle(), &group] {
    const std::wstring caption = Wide(group.Caption);
    // The text is set and the window repainted only when the caption differs.
    if (WindowText(handle) == caption) return;
    SetText(handle, caption);
    ::InvalidateRect(handle, nullptr, FALSE);
  });
  return made;
}

PictureBox* Binder::Image(HWND parent, TImage& image, const char* name, std::shared_ptr<const Picture> builtIn) {
  PictureBox* made = Own(std::make_unique<PictureBox>(Scaling()));
  made->Create(L"WuxPicture", 0, WS_CHILD, parent, BoundsOf(image));
  Name(made->Handle(), name);
  // builtIn is shown from creation until the model has a picture.
  made->SetPicture(builtIn);
  // Which picture is shown: its file, size and dimensions (comparing the
  // bytes on every refresh would cost too much for a large picture).
  using Identity = std::tuple<std::string, size_t, int, int>;
  auto shown = std::make_shared<Identity>();
  Add([this, made, &image, shown, builtIn] {
    SyncControl(made->Handle(), image);
    const TPicture& picture = image.Picture;
    const Identity identity{picture.FileName, picture.Data.size(), picture.Width, picture.Height};
    // The initial identity is an empty name with zero size and dimensions, so an empty model
    // picture skips the first sync and keeps builtIn.
    if (*shown == identity) return;
    *shown = identity;
    // A picture emptied later goes back to builtIn.
    if (picture.Empty()) {
      made->SetPicture(builtIn);
      return;
    }
    std::shared_ptr<const Picture> loaded = LoadedPicture(picture);
    // When loading fails, a warning is written and the null result is set as it is.
    if (!loaded)
      StandardError() << "wux-setup: warning: cannot show the picture " << AnsiToUtf8(picture.FileName) << "\n";
    made->SetPicture(std::move(loaded));
  });
  return made;
}

}  // namespace wux::win32
