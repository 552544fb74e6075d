#pragma once
// Makes the Qt widget of each model control and keeps the two in step.
//
// Each method creates the widget for one control (object name = the
// control's name, so tests and tools find it), registers how the widget is
// brought in line with the model (Sync) and wires the user's input: typed
// text, ticks and picks go into the model; clicks run the form's handler
// through SetupApplication::Dispatch. Sync never reports a change back as
// input.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "forms/controls.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_widgets.h"

namespace wux {
class SetupApplication;
}

namespace wux::qt {

class Binder {
public:
  explicit Binder(SetupApplication& app) : app_(app) {}

  QLabel* Label(QWidget* parent, TLabel& label, const char* name);
  ShadowLabel* ShadowText(QWidget* parent, TRxLabel& label, const char* name);
  QPlainTextEdit* Memo(QWidget* parent, TMemo& memo, const char* name);
  QLineEdit* Edit(QWidget* parent, TEdit& edit, const char* name);
  // A push button; a click runs `handler` as an event handler of the form.
  QPushButton* Button(QWidget* parent, TButton& button, const char* name, std::function<void()> handler,
                      const QIcon& glyph = {});
  QCheckBox* CheckBox(QWidget* parent, TCheckBox& box, const char* name);
  QRadioButton* Radio(QWidget* parent, TRadioButton& radio, const char* name);
  // A list box; a double-click selects the entry and runs `onDoubleClick`.
  QListWidget* ListBox(QWidget* parent, TListBox& list, const char* name, std::function<void()> onDoubleClick);
  QProgressBar* Progress(QWidget* parent, TProgressBar& bar, const char* name);
  QGroupBox* Group(QWidget* parent, TGroupBox& group, const char* name);
  // An image: the model's picture once one is loaded, else `builtIn`.
  PictureBox* Image(QWidget* parent, TImage& image, const char* name, const QPixmap& builtIn);
  // Only the bounds, visibility and enabled state of a control.
  template <class W>
  W* Plain(W* widget, const TControl& control, const char* name) {
    widget->setObjectName(name);
    Add([widget, &control] { SyncControl(widget, control); });
    return widget;
  }

  void Add(std::function<void()> sync) { syncs_.push_back(std::move(sync)); }
  // Brings every widget in line with its control.
  void Sync();

  // Bounds, visibility and enabled state; `size` replaces the control's size
  // for widgets that size themselves.
  static void SyncControl(QWidget* widget, const TControl& control, QSize size = {});
  SetupApplication& App() const { return app_; }

private:
  void Handle(std::function<void()> handler);
  SetupApplication& app_;
  std::vector<std::function<void()>> syncs_;
  bool syncing_ = false;
};

}  // namespace wux::qt
