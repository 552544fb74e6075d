#pragma once
// The windows of our own classes that the forms need beyond the system's
// controls: the top-level window of a form, panels (plain, raised, the
// wizard's bar, a group frame), owner-drawn labels (with the drop shadow of
// the header labels), pictures and the main screen's gradient.
//
// A Window object owns its HWND: the window is destroyed with the object,
// and an object outlives the window when a parent destroys it first. Every
// window of ours passes the notifications of the system controls inside it
// (WM_COMMAND, WM_CTLCOLOR..., WM_DRAWITEM) to the ControlHooks that the
// binder attached to the control, and paints its own background when a
// transparent child asks for it (WM_PRINTCLIENT).

#include <windows.h>

#include <functional>
#include <memory>

#include "forms/controls.h"
#include "ui/win32/win32_pictures.h"
#include "ui/win32/win32_text.h"

namespace wux::win32 {

// What a system control (button, edit, list...) tells its parent, handled
// for it: attach with AttachHooks, find with HooksOf.
struct ControlHooks {
  std::function<void(WORD code)> command;           // WM_COMMAND notification code
  std::function<HBRUSH(HDC dc)> color;              // WM_CTLCOLOR...: the brush, with the DC's colours set
  std::function<void(const DRAWITEMSTRUCT&)> draw;  // owner-drawn items
  // A key pressed in a list box made with LBS_WANTKEYBOARDINPUT: true when
  // it was handled, false for the list's own handling.
  std::function<bool(WORD key)> key;
};
void AttachHooks(HWND control, ControlHooks* hooks);
ControlHooks* HooksOf(HWND control);

// Marks a window with the model's name of its control or form, readable
// from other processes (the test driver): a global atom kept as a window
// property. The caller deletes the atom it returns when the window has gone.
ATOM SetControlName(HWND window, const char* name);
inline constexpr wchar_t kNameProperty[] = L"WuxControlName";

class Window {
public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  void Create(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, const RECT& bounds);

  // The colour behind the window's contents.
  std::function<COLORREF()> background = [] { return ::GetSysColor(COLOR_BTNFACE); };

protected:
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Paints what lies under the children: by default the background colour.
  virtual void PaintBackground(HDC dc, const RECT& area);
  // Paints the window's own contents over its background.
  virtual void PaintContents(HDC /*dc*/, const RECT& /*client*/) {}
  // Has the parent paint its background into this window's DC, so the
  // window looks transparent.
  void PaintParentBackground(HDC dc) const;
  BrushCache brushes_;

private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  HWND hwnd_ = nullptr;
};

// The top-level window of a form. The close box and Alt+F4 never close it
// directly: onCloseRequest decides. When the window itself gets the focus
// (it is activated, a message box over it has closed) onFocus passes it on
// to a control; onDeactivate runs before another window takes over.
class FormWindow : public Window {
public:
  std::function<void()> onCloseRequest;
  std::function<void(POINT)> onClick;  // a left click on the window's own surface
  std::function<void()> onResized;
  std::function<void()> onFocus;
  std::function<void()> onDeactivate;
  // WM_DPICHANGED: the new DPI and the bounds Windows suggests at it.
  std::function<void(int dpi, const RECT& suggested)> onDpiChanged;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A container: a notebook page, a plain or raised panel, the wizard's bar
// with its etched top line, or a group frame with its caption (the window
// text).
class Panel : public Window {
public:
  enum class Look { Plain, Raised, Bar, Group };
  explicit Panel(Look look, FontCache* fonts = nullptr, const TFont* font = nullptr)
      : look_(look), fonts_(fonts), font_(font) {}

protected:
  void PaintContents(HDC dc, const RECT& client) override;

private:
  Look look_;
  FontCache* fonts_;
  const TFont* font_;
};

// TLabel and TRxLabel: the caption drawn over the parent's background in
// the label's font, colour and alignment; a shadow label draws the caption
// ShadowSize pixels to the right and below in ShadowColor first.
class Label : public Window {
public:
  Label(const TLabel& model, const TRxLabel* shadow, FontCache& fonts)
      : model_(model), shadow_(shadow), fonts_(fonts) {}

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintBackground(HDC dc, const RECT& area) override;
  void PaintContents(HDC dc, const RECT& client) override;

private:
  const TLabel& model_;
  const TRxLabel* shadow_;
  FontCache& fonts_;
};

// TImage: the picture at the top left corner over the parent's background.
class PictureBox : public Window {
public:
  explicit PictureBox(const Scale& scale) : scale_(scale) {}
  void SetPicture(std::shared_ptr<const Picture> picture);
  std::function<void()> onDoubleClick;

protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintBackground(HDC dc, const RECT& area) override;
  void PaintContents(HDC dc, const RECT& client) override;

private:
  const Scale& scale_;
  std::shared_ptr<const Picture> picture_;
};

// TFountainFill: 255 bands from StartColor at the top edge to EndColor at
// the bottom, drawn with GradientFill.
class GradientPanel : public Window {
public:
  explicit GradientPanel(const TFountainFill& model) : model_(model) {}

protected:
  void PaintBackground(HDC dc, const RECT& area) override;

private:
  const TFountainFill& model_;
};

}  // namespace wux::win32
