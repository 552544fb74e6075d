// The message and question boxes of the Win32 front end (UiPort): the
// system's MessageBoxW with its own button texts, and a small dialog for
// the one-line input.

#include <string>
#include <vector>

#include "ui/win32/win32_front_end.h"

namespace wux::win32 {
namespace {

// The No/Abort question has no box of its own in Windows: a Yes/No box
// whose buttons are renamed "&No" and "&Abort" while it is created, so No
// stays the first and default button.
thread_local HHOOK renameHook = nullptr;

LRESULT CALLBACK RenameNoAbort(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    ::SetDlgItemTextW(box, IDYES, L"&No");
    ::SetDlgItemTextW(box, IDNO, L"&Abort");
    ::UnhookWindowsHookEx(renameHook);
    renameHook = nullptr;
    return 0;
  }
  return ::CallNextHookEx(renameHook, code, wParam, lParam);
}

// An in-memory dialog template: the caption, a prompt, an edit box, OK and
// Cancel, in dialog units.
class InputTemplate {
public:
  InputTemplate(const std::wstring& caption, const std::wstring& prompt) {
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    Dword(0);
    Word(4);  // items
    Shorts({0, 0, 220, 66});
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(caption);
    Word(8);
    Text(L"MS Shell Dlg");
    Item(0x0082, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, {7, 7, 206, 10}, kPrompt, prompt);
    Item(0x0081, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {7, 20, 206, 13}, kEdit, L"");
    Item(0x0080, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {109, 44, 50, 14}, IDOK, L"OK");
    Item(0x0080, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {163, 44, 50, 14}, IDCANCEL, L"Cancel");
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  static constexpr int kPrompt = 100;
  static constexpr int kEdit = 101;

private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Shorts(std::initializer_list<short> values) {
    for (short v : values) Word(static_cast<WORD>(v));
  }
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  void Item(WORD cls, DWORD style, std::initializer_list<short> bounds, int id, const std::wstring& text) {
    if (words_.size() % 2) Word(0);  // items start on a DWORD boundary
    Dword(style);
    Dword(0);
    Shorts(bounds);
    Word(static_cast<WORD>(id));
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);  // no creation data
  }
  std::vector<WORD> words_;
};

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      const auto* value = reinterpret_cast<const std::wstring*>(lParam);
      ::SetDlgItemTextW(dialog, InputTemplate::kEdit, value->c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* value = reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(dialog, DWLP_USER));
        *value = WindowText(::GetDlgItem(dialog, InputTemplate::kEdit));
        ::EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

int Win32FrontEnd::Box(const std::string& caption, const std::string& text, UINT type) const {
  return ::MessageBoxW(DialogParent(), Wide(text).c_str(), Wide(caption).c_str(), type | MB_SETFOREGROUND);
}

void Win32FrontEnd::ShowMessage(const std::string& text) { Box(Title(), text, MB_OK); }

bool Win32FrontEnd::Confirm(const std::string& text) {
  return Box("Confirm", text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool Win32FrontEnd::ErrorOkCancel(const std::string& text) {
  return Box("Error", text, MB_OKCANCEL | MB_ICONERROR) == IDOK;
}

bool Win32FrontEnd::WarningNoAbort(const std::string& text) {
  renameHook = ::SetWindowsHookExW(WH_CBT, RenameNoAbort, nullptr, ::GetCurrentThreadId());
  const int pressed = Box("Warning", text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1);
  if (renameHook) {
    ::UnhookWindowsHookEx(renameHook);
    renameHook = nullptr;
  }
  return pressed == IDNO;  // the second button, "&Abort"
}

void Win32FrontEnd::ShowException(const std::string& message) { Box(Title(), message, MB_OK | MB_ICONERROR); }

bool Win32FrontEnd::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  const InputTemplate dialog(Wide(caption), Wide(prompt));
  std::wstring text = Wide(value);
  const INT_PTR pressed = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.Get(), DialogParent(),
                                                    InputProc, reinterpret_cast<LPARAM>(&text));
  if (pressed != IDOK) return false;
  value = Ansi(text);
  return true;
}

}  // namespace wux::win32
