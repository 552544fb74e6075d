// Drives install.exe through the demo package as a user would, in one of
// three ways: it starts the program, waits for each form and wizard page
// (found by the control names the front end puts on its windows), checks
// what they show, acts, and answers the question boxes with Yes.
//
//   mouse     a whole install: buttons pressed with BM_CLICK, a few keys
//             posted, a screenshot of each screen into SHOTS_DIR; a key
//             pressed while the focus was on a page that went away must not
//             stop the program
//   keyboard  a whole install by real key presses alone (SendInput: Tab,
//             Shift+Tab, Enter, Space, the arrows, Alt+letters, Esc), with
//             the focus checked after each
//   esc       Esc in the licence text cancels setup
//
// With @DPI after the way (keyboard@144) the screen has that DPI: the
// wizard must be scaled to it, and the screenshots are named dpiDPI_....
//
//   gui_driver.exe SHOTS_DIR mouse|keyboard|esc[@DPI] INSTALL_EXE [ARGS...]
//
// Exit code 0 when the run went as expected and install.exe ended as it
// should (0, or 1 for the cancelled run). It runs under Wine in a virtual
// desktop.

#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace wux::test {
namespace {

constexpr wchar_t kNameProperty[] = L"WuxControlName";
constexpr DWORD kRunLimitMs = 100000;  // the whole run; a hang fails instead of blocking CTest
constexpr UINT kAnswerLimitMs = 5000;  // a program that takes longer to answer a message hangs

std::string Narrow(const std::wstring& text) {
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

void Say(const std::string& line) {
  std::printf("gui_driver: %s\n", line.c_str());
  std::fflush(stdout);
}

// The model name the front end gave a window, or "".
std::wstring NameOf(HWND window) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropW(window, kNameProperty)));
  if (!atom) return {};
  wchar_t name[256];
  const UINT length = ::GlobalGetAtomNameW(atom, name, 256);
  return std::wstring(name, length);
}

std::wstring TextOf(HWND window) {
  wchar_t text[4096];
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length))
    return {};
  return std::wstring(text, length);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64];
  return std::wstring(name, static_cast<size_t>(::GetClassNameW(window, name, 64)));
}

struct Found {
  DWORD process = 0;
  std::function<bool(HWND)> wanted;
  HWND window = nullptr;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner == found.process && found.wanted(window)) {
    found.window = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process that satisfies `wanted`.
HWND FindTop(DWORD process, std::function<bool(HWND)> wanted) {
  Found found{process, [&](HWND w) { return ::IsWindowVisible(w) && wanted(w); }};
  ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

HWND FindForm(DWORD process, const wchar_t* name) {
  return FindTop(process, [name](HWND w) { return NameOf(w) == name; });
}

// A window anywhere below `parent` with this model name and, when given,
// of this window class (the wizard's page "install" and its button
// "install" share a name).
HWND FindChild(HWND parent, const wchar_t* name, const wchar_t* windowClass = nullptr) {
  Found found{0, [name, windowClass](HWND w) {
                return NameOf(w) == name && (!windowClass || ::lstrcmpiW(ClassOf(w).c_str(), windowClass) == 0);
              }};
  ::GetWindowThreadProcessId(parent, &found.process);
  ::EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

bool Checked(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Writes the screen area of `bounds` as a PNG through WIC.
bool SavePng(const RECT& bounds, const std::wstring& path) {
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);

  const UINT stride = (static_cast<UINT>(width) * 3 + 3) & ~3u;
  bool saved = false;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  IPropertyBag2* options = nullptr;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) && SUCCEEDED(frame->Initialize(options)) &&
      SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
      SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR &&
      SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride, stride * static_cast<UINT>(height),
                                   static_cast<BYTE*>(bits))) &&
      SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
    saved = true;
  for (IUnknown* object : std::initializer_list<IUnknown*>{options, frame, encoder, stream, factory})
    if (object) object->Release();
  ::DeleteObject(bitmap);
  return saved;
}

class Driver {
public:
  Driver(std::wstring shots, PROCESS_INFORMATION run, bool keyboard, int dpi)
      : dpi(dpi), shots_(std::move(shots)), run_(run), keyboard_(keyboard) {}

  // The screen's DPI: a length of the forms (96 to the inch) on it.
  const int dpi;
  int Px(int model) const { return ::MulDiv(model, dpi, 96); }
  // The wizard's client area is the form's 433 x 263 at the screen's DPI.
  void ExpectWizardScaled(HWND wizard) {
    RECT client{};
    ::GetClientRect(wizard, &client);
    ExpectTrue(client.right == Px(433) && client.bottom == Px(263),
               "the wizard is " + std::to_string(client.right) + " x " + std::to_string(client.bottom) + " at " +
                   std::to_string(dpi) + " DPI, not " + std::to_string(Px(433)) + " x " + std::to_string(Px(263)));
  }
  // A screenshot of the keyboard run when it runs at another DPI than 96.
  void ShootAtDpi(HWND window, const std::wstring& name) {
    if (dpi != 96) Shoot(window, L"dpi" + std::to_wstring(dpi) + L"_" + name);
  }

  // One step: when `ready` holds for the form's window, `act` runs once.
  struct Step {
    const wchar_t* form;
    const wchar_t* page;  // the wizard page that must be showing, or nullptr
    std::function<void(HWND)> act;
  };

  int Run(const std::vector<Step>& steps, DWORD expectedExit) {
    const DWORD start = ::GetTickCount();
    size_t next = 0;
    for (;;) {
      if (::WaitForSingleObject(run_.hProcess, 50) == WAIT_OBJECT_0) break;
      if (::GetTickCount() - start > kRunLimitMs) {
        Shoot(nullptr, L"timeout");
        Fail("install.exe did not end within the time limit; waiting for step " + std::to_string(next + 1));
        ::TerminateProcess(run_.hProcess, 99);
        break;
      }
      AnswerBoxes();
      Watch();
      if (next < steps.size() && Ready(steps[next])) {
        const HWND form = FindForm(run_.dwProcessId, steps[next].form);
        Say("step " + std::to_string(next + 1) + ": " + Narrow(steps[next].form) +
            (steps[next].page ? " " + Narrow(steps[next].page) : std::string()));
        steps[next++].act(form);
      }
    }
    DWORD code = 1;
    ::GetExitCodeProcess(run_.hProcess, &code);
    if (next != steps.size())
      Fail("install.exe ended after " + std::to_string(next) + " of " + std::to_string(steps.size()) + " steps");
    if (code != expectedExit) Fail("install.exe ended with exit code " + std::to_string(code));
    return failures_ ? 1 : 0;
  }

  // Expectations.
  void ExpectText(HWND form, const wchar_t* control, const std::wstring& expected) {
    const HWND window = FindChild(form, control);
    const std::wstring text = window ? TextOf(window) : L"(no such control)";
    if (text != expected) Fail(Narrow(control) + " shows \"" + Narrow(text) + "\", not \"" + Narrow(expected) + "\"");
  }
  void ExpectTrue(bool condition, const std::string& what) {
    if (!condition) Fail(what);
  }
  void Fail(const std::string& what) {
    ++failures_;
    Say("FAILED: " + what);
  }

  // Actions.
  HWND Control(HWND form, const wchar_t* name) {
    const HWND window = FindChild(form, name);
    if (!window) Fail("no control " + Narrow(name));
    return window;
  }
  void Click(HWND form, const wchar_t* name) {
    const HWND button = FindChild(form, name, L"Button");
    if (!button) return Fail("no button " + Narrow(name));
    ExpectTrue(::IsWindowVisible(button) && ::IsWindowEnabled(button), Narrow(name) + " cannot be clicked");
    ::PostMessageW(button, BM_CLICK, 0, 0);
  }
  // A key as the keyboard delivers it to the window with the focus.
  void Key(HWND window, UINT key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
  }
  // Alt+letter: the accelerator of a button caption.
  void AltKey(HWND window, wchar_t letter) { ::PostMessageW(window, WM_SYSCHAR, letter, 0x20000001); }
  // A real key press, with keys held down around it (VK_SHIFT, VK_MENU for
  // Alt, VK_CONTROL): it goes to whatever has the focus in the foreground
  // window, as a keyboard's would. Then a moment for install.exe to act.
  void Press(WORD key, std::initializer_list<WORD> held = {}) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, DWORD flags) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = vk;
      input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    };
    for (WORD h : held) add(h, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (auto h = std::rbegin(held); h != std::rend(held); ++h) add(*h, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    ::Sleep(250);
  }
  // The control that has the keyboard focus in install.exe.
  std::wstring Focused() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(run_.dwThreadId, &info) || !info.hwndFocus) return L"(nothing)";
    const std::wstring name = NameOf(info.hwndFocus);
    return name.empty() ? L"(a window without a name)" : name;
  }
  void ExpectFocus(const wchar_t* name) {
    for (int i = 0; i < 100; ++i) {
      if (Focused() == name) return;
      ::Sleep(50);
    }
    Fail(Narrow(name) + " does not get the focus (it is on " + Narrow(Focused()) + ")");
  }
  // install.exe still answers messages: a program that spins after a key
  // is ended at once, so the failure shows without waiting for the limit.
  void ExpectAnswering(HWND window, const std::string& when) {
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &result)) return;
    Fail("install.exe stopped answering " + when);
    ::TerminateProcess(run_.hProcess, 98);
  }
  void WaitFor(const std::function<bool()>& condition, const std::string& what) {
    for (int i = 0; i < 100; ++i) {
      if (condition()) return;
      ::Sleep(50);
    }
    Fail("still waiting for " + what);
  }
  // A screenshot of a window, or of the whole screen; by default after a
  // moment to paint.
  void Shoot(HWND window, const std::wstring& name, DWORD settleMs = 400) {
    ::Sleep(settleMs);
    RECT bounds{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (window) ::GetWindowRect(window, &bounds);
    const std::wstring path = shots_ + L"\\" + name + L".png";
    if (SavePng(bounds, path))
      Say("screenshot " + Narrow(name) + ".png");
    else
      Say("could not write " + Narrow(path));
    shot_.insert(name);
  }
  bool Shot(const std::wstring& name) const { return shot_.count(name) != 0; }
  std::vector<std::string> boxes;  // caption: text of every question box answered
  std::function<void()> watch;     // looks at the screens between the steps

private:
  bool Ready(const Step& step) {
    const HWND form = FindForm(run_.dwProcessId, step.form);
    if (!form || !::IsWindowEnabled(form)) return false;
    if (!step.page) return true;
    const HWND page = FindChild(form, step.page, L"WuxPanel");
    return page && ::IsWindowVisible(page);
  }
  void Watch() {
    if (watch) watch();
  }
  // Every message box of the run is answered with its first button (Yes or OK).
  void AnswerBoxes() {
    const HWND box = FindTop(run_.dwProcessId, [](HWND w) { return ClassOf(w) == L"#32770" && NameOf(w).empty(); });
    if (!box || answered_.count(box)) return;
    const HWND text = ::GetDlgItem(box, 0xFFFF);
    const std::string line = Narrow(TextOf(box)) + ": " + Narrow(text ? TextOf(text) : L"");
    Say("box " + line);
    boxes.push_back(line);
    HWND button = ::GetDlgItem(box, IDYES);
    if (!button) button = ::GetDlgItem(box, IDOK);
    answered_.insert(box);
    if (keyboard_) {
      // Enter on the box, whose first button is the default.
      WaitFor([box] { return ::GetForegroundWindow() == box; }, "the question box to come to the front");
      Press(VK_RETURN);
    } else if (button) {
      ::PostMessageW(button, BM_CLICK, 0, 0);
    }
  }

  std::wstring shots_;
  PROCESS_INFORMATION run_;
  bool keyboard_;
  std::set<HWND> answered_;
  std::set<std::wstring> shot_;
  int failures_ = 0;
};

}  // namespace
}  // namespace wux::test

namespace wux::test {
namespace {

// The whole install with the mouse (BM_CLICK) and a few posted keys,
// screenshots of every screen.
std::vector<Driver::Step> MouseSteps(Driver& d, const PROCESS_INFORMATION& run) {
  // The preparation window as soon as it says what it does (it is gone in
  // a second or two), and the install page while the files are copied: a
  // key pressed there must not stop the run.
  d.watch = [&d, &run] {
    if (!d.Shot(L"preparation"))
      if (const HWND unzip = FindForm(run.dwProcessId, L"Unzip"))
        if (const HWND label = FindChild(unzip, L"Label2"); label && !TextOf(label).empty())
          d.Shoot(unzip, L"preparation", 0);
    if (!d.Shot(L"wizard_6_install"))
      if (const HWND wizard = FindForm(run.dwProcessId, L"WUX"))
        if (const HWND page = FindChild(wizard, L"install", L"WuxPanel"); page && ::IsWindowVisible(page)) {
          d.Press('X');
          d.ExpectAnswering(wizard, "after a key during the install run");
          d.Shoot(wizard, L"wizard_6_install");
        }
  };
  return {
      // The warning page, with the main screen behind it showing the headers and the package's picture.
      {L"WUX", L"page1",
       [&](HWND w) {
         const HWND main = FindForm(run.dwProcessId, L"MainSetup");
         d.ExpectTrue(main != nullptr, "the main screen is shown");
         if (main) {
           d.ExpectText(main, L"Setup_Header", L"WUX Demo Package");
           const HWND panel = FindChild(main, L"bitmapscreen");
           d.ExpectTrue(panel && ::IsWindowVisible(panel), "the package's picture is on the main screen");
         }
         d.ExpectWizardScaled(w);
         d.Shoot(nullptr, L"main_screen");
         d.Shoot(w, L"wizard_0_page1");
         d.Click(w, L"next");
       }},
      {L"WUX", L"Page2",
       [&](HWND w) {
         const std::wstring licence = TextOf(d.Control(w, L"Memo3"));
         d.ExpectTrue(licence.rfind(L"WUX DEMO PACKAGE - LICENCE AGREEMENT", 0) == 0,
                      "the licence page shows license.txt: " + Narrow(licence.substr(0, 60)));
         d.Shoot(w, L"wizard_1_Page2");
         d.Click(w, L"accept");
       }},
      // Destination: the Accept button that was clicked went with its page;
      // a key now must still reach a control that is shown. Browse opens
      // Select Directory; Enter presses its default button, OK.
      {L"WUX", L"Page3",
       [&](HWND w) {
         d.Press('X');
         d.ExpectAnswering(w, "after a key on the destination page");
         d.ExpectTrue(d.Focused() != L"accept", "the focus left the licence page's Accept button");
         d.ExpectText(w, L"Label1", L"C:\\Program Files\\WUX Demo");
         d.Shoot(w, L"wizard_2_Page3");
         d.Click(w, L"browse");
       }},
      {L"Form3", nullptr,
       [&](HWND f) {
         d.ExpectText(f, L"Edit1", L"C:\\Program Files\\WUX Demo");
         d.Shoot(f, L"select_directory");
         d.Key(d.Control(f, L"Edit1"), VK_RETURN);
       }},
      // Back on the destination page: Alt+N, the accelerator of "&Next".
      {L"WUX", L"Page3", [&](HWND w) { d.AltKey(w, L'n'); }},
      {L"WUX", L"Page4",
       [&](HWND w) {
         d.ExpectText(w, L"CreateFolder", L"WUX Demo");
         d.Shoot(w, L"wizard_3_Page4");
         d.Click(w, L"next");
       }},
      // The set presets the network install; the full one is picked.
      {L"WUX", L"installtype",
       [&](HWND w) {
         d.ExpectTrue(Checked(d.Control(w, L"min")), "the network install is preset");
         d.Click(w, L"full");
         d.WaitFor([&] { return Checked(FindChild(w, L"full")) && !Checked(FindChild(w, L"min")); },
                   "the full install to be picked");
         d.Shoot(w, L"wizard_4_installtype");
         d.Click(w, L"next");
       }},
      // The launch preset; "Return to Windows" is picked so that nothing starts.
      {L"WUX", L"Page5",
       [&](HWND w) {
         d.ExpectTrue(Checked(d.Control(w, L"RadioButton1")), "the launch is preset");
         d.Click(w, L"RadioButton2");
         d.WaitFor([&] { return Checked(FindChild(w, L"RadioButton2")); }, "\"Return to Windows\" to be picked");
         d.Shoot(w, L"wizard_5_Page5");
         d.Click(w, L"install");
       }},
  };
}

// The same install by real key presses alone.
std::vector<Driver::Step> KeyboardSteps(Driver& d, const PROCESS_INFORMATION& run) {
  d.watch = [&d, &run] {
    if (d.Shot(L"keyboard_install")) return;
    if (const HWND wizard = FindForm(run.dwProcessId, L"WUX"))
      if (const HWND page = FindChild(wizard, L"install", L"WuxPanel"); page && ::IsWindowVisible(page)) {
        d.Press('X');
        d.ExpectAnswering(wizard, "after a key during the install run");
        d.Shoot(wizard, L"keyboard_install", 0);
      }
  };
  const auto tabs = [&d](std::initializer_list<const wchar_t*> stops, bool back = false) {
    for (const wchar_t* stop : stops) {
      d.Press(VK_TAB, back ? std::initializer_list<WORD>{VK_SHIFT} : std::initializer_list<WORD>{});
      d.ExpectFocus(stop);
    }
  };
  return {
      // Warning: the focus on Next; Tab goes on through the warning text.
      {L"WUX", L"page1",
       [&, tabs](HWND w) {
         d.ExpectWizardScaled(w);
         d.ShootAtDpi(nullptr, L"main_screen");
         d.ShootAtDpi(w, L"wizard_0_page1");
         d.ExpectFocus(L"next");
         tabs({L"Memo1", L"cancel", L"next"});
         d.Press(VK_RETURN);
       }},
      // Licence: the focus in the text; Tab leaves it both ways and types
      // nothing, Ctrl+Tab types one tab; Alt+A in the text accepts.
      {L"WUX", L"Page2",
       [&, tabs](HWND w) {
         d.ExpectFocus(L"Memo3");
         d.ShootAtDpi(w, L"wizard_1_Page2");
         const std::wstring licence = TextOf(d.Control(w, L"Memo3"));
         tabs({L"decline", L"accept"});
         tabs({L"decline", L"Memo3", L"back"}, true);
         tabs({L"Memo3"});
         d.ExpectText(w, L"Memo3", licence);
         d.Press(VK_TAB, {VK_CONTROL});
         d.ExpectFocus(L"Memo3");
         const std::wstring typed = TextOf(d.Control(w, L"Memo3"));
         d.ExpectTrue(typed.size() == licence.size() + 1 && typed.find(L'\t') != std::wstring::npos,
                      "Ctrl+Tab typed one tab into the licence");
         d.Press('A', {VK_MENU});
       }},
      // Destination: a letter alone changes nothing; Tab through the text to
      // Browse, Enter presses it.
      {L"WUX", L"Page3",
       [&, tabs](HWND w) {
         d.ExpectFocus(L"next");
         d.Press('X');
         d.ExpectAnswering(w, "after a key on the destination page");
         tabs({L"Memo2", L"browse"});
         d.Press(VK_RETURN);
       }},
      // Select Directory: OK has the focus; Esc in its note cancels the
      // dialog and closes nothing else.
      {L"Form3", nullptr,
       [&, tabs](HWND f) {
         d.ExpectFocus(L"BitBtn1");
         d.ShootAtDpi(f, L"select_directory");
         tabs({L"BitBtn2", L"Memo1"});
         d.Press(VK_ESCAPE);
       }},
      // Alt+R (B&rowse) again; Enter is OK.
      {L"WUX", L"Page3",
       [&](HWND w) {
         d.ExpectTrue(FindChild(w, L"Memo2") && ::IsWindowVisible(FindChild(w, L"Page3", L"WuxPanel")),
                      "the destination page is whole after Esc");
         d.Press('R', {VK_MENU});
       }},
      {L"Form3", nullptr,
       [&](HWND f) {
         d.ExpectTrue(FindChild(f, L"Memo1") && FindChild(f, L"GroupBox1"), "Select Directory is whole after Esc");
         d.ExpectFocus(L"BitBtn1");
         d.Press(VK_RETURN);
       }},
      {L"WUX", L"Page3", [&](HWND) { d.Press('N', {VK_MENU}); }},
      // Folders: Next keeps the focus from the page before; Enter.
      {L"WUX", L"Page4",
       [&](HWND) {
         d.ExpectFocus(L"next");
         d.Press(VK_RETURN);
       }},
      // Install type: Shift+Tab to the group's checked button, Up for Full.
      {L"WUX", L"installtype",
       [&, tabs](HWND w) {
         tabs({L"back", L"cancel", L"min"}, true);
         d.Press(VK_UP);
         d.ExpectFocus(L"full");
         d.ExpectTrue(Checked(d.Control(w, L"full")) && !Checked(d.Control(w, L"min")), "Up picked the full install");
         d.Press(VK_RETURN);
       }},
      // Ready: the focus on Install; Tab to the launch preset, Down to
      // "Return to Windows", Enter installs.
      {L"WUX", L"Page5",
       [&, tabs](HWND w) {
         d.ExpectFocus(L"install");
         tabs({L"RadioButton1"});
         d.Press(VK_DOWN);
         d.ExpectFocus(L"RadioButton2");
         d.ExpectTrue(Checked(d.Control(w, L"RadioButton2")), "Down picked \"Return to Windows\"");
         d.ShootAtDpi(w, L"wizard_5_Page5");
         d.Press(VK_RETURN);
       }},
  };
}

// Esc with the focus in the licence text: setup is cancelled.
std::vector<Driver::Step> EscSteps(Driver& d) {
  return {
      {L"WUX", L"page1", [&](HWND) { d.Press(VK_RETURN); }},
      {L"WUX", L"Page2",
       [&](HWND) {
         d.ExpectFocus(L"Memo3");
         d.Press(VK_ESCAPE);
       }},
  };
}

}  // namespace
}  // namespace wux::test

int wmain(int argc, wchar_t** argv) {
  using namespace wux::test;
  const std::wstring way = argc > 2 ? argv[2] : L"";
  const size_t at = way.find(L'@');
  const std::wstring scenario = way.substr(0, at);
  const int dpi = at == std::wstring::npos ? 96 : std::stoi(way.substr(at + 1));
  if (argc < 4 || (scenario != L"mouse" && scenario != L"keyboard" && scenario != L"esc")) {
    std::printf("usage: gui_driver SHOTS_DIR mouse|keyboard|esc[@DPI] INSTALL_EXE [ARGS...]\n");
    return 2;
  }
  // Sizes and screenshots in the screen's own pixels.
  ::SetProcessDPIAware();
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring shots = argv[1];
  ::CreateDirectoryW(shots.c_str(), nullptr);
  std::wstring command;
  for (int i = 3; i < argc; ++i) command += (i > 3 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION run{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &run)) {
    std::printf("gui_driver: cannot start %ls (error %lu)\n", command.c_str(), ::GetLastError());
    return 2;
  }
  ::WaitForInputIdle(run.hProcess, 10000);
  Driver d(shots, run, scenario == L"keyboard", dpi);
  Say("scenario " + Narrow(scenario));

  int code = 0;
  if (scenario == L"esc") {
    code = d.Run(EscSteps(d), 1);
    if (!d.boxes.empty()) {
      d.Fail("Esc asked a question");
      code = 1;
    }
  } else {
    code = d.Run(scenario == L"mouse" ? MouseSteps(d, run) : KeyboardSteps(d, run), 0);
    const std::vector<std::string> expectedBoxes{"Confirm: Add WUX Demo to Desktop?",
                                                 "Confirm: Add WUX Demo to Start Menu?",
                                                 "Confirm: Add Read Me to Desktop?"};
    if (d.boxes != expectedBoxes) {
      d.Fail("the question boxes were not the three shortcut questions");
      code = 1;
    }
    const std::vector<const wchar_t*> expectedShots =
        scenario == L"mouse" ? std::vector<const wchar_t*>{L"preparation", L"wizard_6_install"}
                             : std::vector<const wchar_t*>{L"keyboard_install"};
    for (const wchar_t* shot : expectedShots)
      if (!d.Shot(shot)) {
        d.Fail("no screenshot " + Narrow(shot));
        code = 1;
      }
  }
  Say(code == 0 ? "the run went as expected" : "the run did not go as expected");
  ::CloseHandle(run.hThread);
  ::CloseHandle(run.hProcess);
  return code;
}
