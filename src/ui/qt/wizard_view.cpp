/*
 * Builds the Qt window for the wizard form. A stacked widget holds one page per caption in the
 * form's notebook. A bar panel carries the cancel, back, next and install buttons, and each page's
 * controls are bound to the form's model controls through the binder. Button clicks and list
 * double-clicks run TWUX member functions through the binder's button and list box methods, and a
 * close request goes through Dispatch. A sync keeps the visible page equal to the form's
 * PageIndex. Pages are fixed by position from 0 to 6, so the notebook needs at least seven
 * captions or pages.at throws.
 */
#include <QStackedWidget>

#include "forms/keyboard.h"
#include "forms/wizard.h"
#include "ui/qt/qt_views.h"

namespace wux::qt {

WizardView::WizardView(QtFrontEnd& front, TWUX& form)
    : QtFormView(front, form, std::make_unique<WizardKeyboard>(form)) {
  auto* window = MakeWindow<FormWindow<QWidget>>();
  window->onCloseRequest = [this, &form] { Dispatch([&form] { form.CloseRequest(); }); };
  Binder& b = binder_;
  // Turns a TWUX member-function pointer into a callable with no arguments. For example,
  // handler(&TWUX::nextClick) gives a lambda that calls form.nextClick(). It holds the form by
  // reference, so the form must outlive the widgets that keep these callables.
  auto handler = [&form](void (TWUX::*method)()) { return [&form, method] { (form.*method)(); }; };

  auto* notebook = b.Plain(new QStackedWidget(window), form.Notebook1, "Notebook1");
  std::vector<QWidget*> pages;
  // Pages are made in caption order, so the position in pages matches the stacked widget's index,
  // which is what PageIndex selects. Each caption becomes its page's object name.
  for (const std::string& caption : form.Notebook1.Pages) {
    auto* page = new QWidget(notebook);
    page->setObjectName(QString::fromStdString(caption));
    notebook->addWidget(page);
    pages.push_back(page);
  }
  b.Add([notebook, &form] {
    // The index is compared first, so setCurrentIndex runs only when the model has moved to
    // another page.
    if (notebook->currentIndex() != form.Notebook1.PageIndex) notebook->setCurrentIndex(form.Notebook1.PageIndex);
  });

  auto* bar = b.Plain(new BarPanel(window), form.Panel1, "Panel1");
  b.Button(bar, form.cancel, "cancel", handler(&TWUX::cancelClick), BuiltInIcon(Picture::GlyphCancel));
  b.Button(bar, form.back, "back", handler(&TWUX::backClick), BuiltInIcon(Picture::GlyphBack));
  b.Button(bar, form.next, "next", handler(&TWUX::nextClick), BuiltInIcon(Picture::GlyphNext));
  b.Button(bar, form.install, "install", handler(&TWUX::installClick), BuiltInIcon(Picture::GlyphInstall));

  // Warning.
  b.Image(pages.at(0), form.Image2, "Image2", BuiltInPicture(Picture::Warning));
  b.Memo(pages.at(0), form.Memo1, "Memo1");
  // Licence.
  b.Label(pages.at(1), form.Label3, "Label3");
  b.Memo(pages.at(1), form.Memo3, "Memo3");
  b.Button(pages.at(1), form.decline, "decline", handler(&TWUX::declineClick));
  b.Button(pages.at(1), form.accept, "accept", handler(&TWUX::acceptClick));
  b.Label(pages.at(1), form.Label4, "Label4");
  // Destination.
  b.Image(pages.at(2), form.Image3, "Image3",
          BuiltInPicture(Picture::DestinationStrip, QSize(form.Image3.Width, form.Image3.Height)));
  b.Memo(pages.at(2), form.Memo2, "Memo2");
  b.Button(pages.at(2), form.browse, "browse", handler(&TWUX::browseClick));
  QGroupBox* group = b.Group(pages.at(2), form.GroupBox1, "GroupBox1");
  b.Label(group, form.Label1, "Label1");
  // Program folder and shortcuts.
  b.Image(pages.at(3), form.Image4, "Image4", BuiltInPicture(Picture::ProgramFolder));
  b.ShadowText(pages.at(3), form.FoldersTitle, "FoldersTitle");
  b.Edit(pages.at(3), form.CreateFolder, "CreateFolder");
  b.ListBox(pages.at(3), form.Folders, "Folders", handler(&TWUX::FoldersDblClick));
  b.CheckBox(pages.at(3), form.CheckBox1, "CheckBox1");
  b.CheckBox(pages.at(3), form.CheckBox2, "CheckBox2");
  // Install type.
  b.Label(pages.at(4), form.InstallTypeTitle, "InstallTypeTitle");
  b.Image(pages.at(4), form.Image5, "Image5", BuiltInPicture(Picture::InstallType));
  b.Radio(pages.at(4), form.full, "full");
  b.Radio(pages.at(4), form.min, "min");
  // Ready.
  b.Image(pages.at(5), form.Image6, "Image6", BuiltInPicture(Picture::Ready));
  b.Label(pages.at(5), form.ReadyTitle, "ReadyTitle");
  b.Radio(pages.at(5), form.RadioButton1, "RadioButton1");
  b.Label(pages.at(5), form.Label2, "Label2");
  b.Radio(pages.at(5), form.RadioButton2, "RadioButton2");
  b.Radio(pages.at(5), form.reboot, "reboot");
  b.Memo(pages.at(5), form.Memo4, "Memo4");
  // Install progress.
  b.Image(pages.at(6), form.Image7, "Image7", BuiltInPicture(Picture::Installing));
  b.Label(pages.at(6), form.source, "source");
  b.Label(pages.at(6), form.Dest, "Dest");
  b.Progress(pages.at(6), form.ProgressBar1, "ProgressBar1");
  // Called last, once every control above has been made.
  ChainTabOrder();
}

}  // namespace wux::qt
