/*
 * Builds the Win32 window for the TWUX wizard form: a notebook panel holding one full-size child
 * panel per page caption, a bar panel with the four navigation buttons, and the controls of pages
 * 0 to 6, each bound through binder_ to its form field under the field's name. A callback
 * registered with the binder keeps the pages sized to the notebook and shows only the page at
 * Notebook1.PageIndex. Button clicks reach TWUX member functions through the handler helper.
 */
#include "forms/keyboard.h"
#include "forms/wizard.h"
#include "ui/win32/win32_views.h"

namespace wux::win32 {

WizardView::WizardView(Win32FrontEnd& front, TWUX& form)
    : Win32FormView(front, form, std::make_unique<WizardKeyboard>(form)) {
  // Closing the window does not close it here; the request is handed to Dispatch as a call to
  // form.CloseRequest.
  window_->onCloseRequest = [this, &form] { Dispatch([&form] { form.CloseRequest(); }); };
  Binder& b = binder_;
  // Turns a TWUX member function pointer into a callable with no arguments; e.g.
  // handler(&TWUX::nextClick) yields a lambda that runs form.nextClick().
  auto handler = [&form](void (TWUX::*method)()) { return [&form, method] { (form.*method)(); }; };

  auto* notebook = b.Plain(std::make_unique<Panel>(Panel::Look::Plain), Window(), form.Notebook1, "Notebook1");
  std::vector<HWND> pages;
  for (const std::string& caption : form.Notebook1.Pages) {
    // A page fills the notebook; the page index decides which one shows.
    const RECT whole = b.Scaling().Px(RECT{0, 0, form.Notebook1.Width, form.Notebook1.Height});
    // Each page is a plain panel inside the notebook at the notebook's size scaled to pixels; its
    // handle is kept so the controls below and the refresh callback can reach it by index.
    auto* page = b.Make(std::make_unique<Panel>(Panel::Look::Plain), notebook->Handle(), whole, caption.c_str());
    ::SetWindowTextW(page->Handle(), Wide(caption).c_str());
    pages.push_back(page->Handle());
  }
  // The callback captures the binder by reference (binder_ is a member, so it lives as long as the
  // view) and the page handles by copy.
  b.Add([&b, pages, &form] {
    const SIZE whole = b.Scaling().Px(SIZE{form.Notebook1.Width, form.Notebook1.Height});
    for (size_t i = 0; i < pages.size(); ++i) {
      RECT now{};
      ::GetClientRect(pages[i], &now);
      // Resizes only when the client size differs from the scaled notebook size, and visibility
      // below is changed only when it disagrees with PageIndex, so a run with nothing changed
      // makes no window calls.
      if (now.right != whole.cx || now.bottom != whole.cy)
        ::SetWindowPos(pages[i], nullptr, 0, 0, whole.cx, whole.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      // A PageIndex outside 0 to pages.size()-1 matches no page, so every page is hidden.
      const bool shown = static_cast<int>(i) == form.Notebook1.PageIndex;
      if ((::IsWindowVisible(pages[i]) != FALSE) != shown) ::ShowWindow(pages[i], shown ? SW_SHOWNA : SW_HIDE);
    }
  });

  // The bar is a separate panel on the main window, not inside the notebook, so its buttons stay
  // visible whichever page shows.
  auto* bar = b.Plain(std::make_unique<Panel>(Panel::Look::Bar), Window(), form.Panel1, "Panel1");
  const HWND barWindow = bar->Handle();
  b.Button(barWindow, form.cancel, "cancel", handler(&TWUX::cancelClick));
  b.Button(barWindow, form.back, "back", handler(&TWUX::backClick));
  b.Button(barWindow, form.next, "next", handler(&TWUX::nextClick));
  b.Button(barWindow, form.install, "install", handler(&TWUX::installClick));

  // Warning.
  b.Image(pages.at(0), form.Image2, "Image2", BuiltInPicture(BuiltIn::Warning));
  // pages.at throws std::out_of_range when the form lists fewer pages than the index used; indexes
  // 0 through 6 are all used below.
  b.Memo(pages.at(0), form.Memo1, "Memo1");
  // Licence.
  b.Text(pages.at(1), form.Label3, "Label3");
  b.Memo(pages.at(1), form.Memo3, "Memo3");
  b.Button(pages.at(1), form.decline, "decline", handler(&TWUX::declineClick));
  b.Button(pages.at(1), form.accept, "accept", handler(&TWUX::acceptClick));
  b.Text(pages.at(1), form.Label4, "Label4");
  // Destination.
  b.Image(pages.at(2), form.Image3, "Image3",
          BuiltInPicture(BuiltIn::DestinationStrip, {form.Image3.Width, form.Image3.Height}));
  b.Memo(pages.at(2), form.Memo2, "Memo2");
  b.Button(pages.at(2), form.browse, "browse", handler(&TWUX::browseClick));
  // Label1 is parented to the group box's own window, not to the page, so its position is taken
  // inside the group.
  Panel* group = b.Group(pages.at(2), form.GroupBox1, "GroupBox1");
  b.Text(group->Handle(), form.Label1, "Label1");
  // Program folder and shortcuts.
  b.Image(pages.at(3), form.Image4, "Image4", BuiltInPicture(BuiltIn::ProgramFolder));
  b.ShadowText(pages.at(3), form.FoldersTitle, "FoldersTitle");
  b.Edit(pages.at(3), form.CreateFolder, "CreateFolder");
  b.ListBox(pages.at(3), form.Folders, "Folders", handler(&TWUX::FoldersDblClick));
  b.CheckBox(pages.at(3), form.CheckBox1, "CheckBox1");
  b.CheckBox(pages.at(3), form.CheckBox2, "CheckBox2");
  // Install type.
  b.Text(pages.at(4), form.InstallTypeTitle, "InstallTypeTitle");
  b.Image(pages.at(4), form.Image5, "Image5", BuiltInPicture(BuiltIn::InstallType));
  b.Radio(pages.at(4), form.full, "full");
  b.Radio(pages.at(4), form.min, "min");
  // Ready.
  b.Image(pages.at(5), form.Image6, "Image6", BuiltInPicture(BuiltIn::Ready));
  b.Text(pages.at(5), form.ReadyTitle, "ReadyTitle");
  b.Radio(pages.at(5), form.RadioButton1, "RadioButton1");
  b.Text(pages.at(5), form.Label2, "Label2");
  b.Radio(pages.at(5), form.RadioButton2, "RadioButton2");
  b.Radio(pages.at(5), form.reboot, "reboot");
  b.Memo(pages.at(5), form.Memo4, "Memo4");
  // Install progress.
  b.Image(pages.at(6), form.Image7, "Image7", BuiltInPicture(BuiltIn::Installing));
  b.Text(pages.at(6), form.source, "source");
  b.Text(pages.at(6), form.Dest, "Dest");
  b.Progress(pages.at(6), form.ProgressBar1, "ProgressBar1");
}

}  // namespace wux::win32
