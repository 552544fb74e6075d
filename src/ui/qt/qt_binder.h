#pragma once
// Makes the Qt widget of each model control and keeps the two in step.
//
// Each method creates the widget for one control (object name = the
// control's name, so tests and tools find it), registers how the widget is
// brought in line with the model (Sync) and wires the user's input: typed
// text, ticks and picks go into the model; clicks run the form's handler
// through SetupApplication::Dispatch. Sync never reports a change back as
// input.
//
// With a form's keyboard (forms/keyboard.h) the buttons show their
// accelerator letters, the default button its frame, the arrow keys move
// through radio groups and only the radio button a Tab reaches is in the
// tab chain; the binder knows which widget shows which control, so the view
// can move the focus by the description.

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
class FormKeyboard;
class SetupApplication;
}  // namespace wux

namespace wux::qt {

class Binder {
public:
  explicit Binder(SetupApplication& app) : app_(app) {}

  // The form's keyboard, set before the controls are made; it outlives the binder.
  void SetKeyboard(const FormKeyboard* keys) { keys_ = keys; }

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
    Register(widget, control);
    Add([widget, &control] { SyncControl(widget, control); });
    return widget;
  }

  // The widget of a control and the control of a widget (nullptr for none).
  QWidget* WidgetOf(const TControl& control) const;
  const TControl* ControlOf(const QWidget* widget) const;
  void Register(QWidget* widget, const TControl& control);
  // Presses a control: a push button is clicked, a check box or radio
  // button takes the focus and is clicked. (An accelerator is Qt's own
  // shortcut, which also gives the control the focus.)
  void Press(const TControl& control);
  // Puts the widgets of the description's stops into its Tab order.
  void ChainTabOrder();

  void Add(std::function<void()> sync) { syncs_.push_back(std::move(sync)); }
  // Brings every widget in line with its control.
  void Sync();

  // Bounds, visibility and enabled state; `size` replaces the control's size
  // for widgets that size themselves.
  static void SyncControl(QWidget* widget, const TControl& control, QSize size = {});
  SetupApplication& App() const { return app_; }

  bool Syncing() const { return syncing_; }

private:
  void Handle(std::function<void()> handler);
  // The caption with its accelerator letter marked.
  QString ShownCaption(const TControl& control, const std::string& caption) const;
  SetupApplication& app_;
  const FormKeyboard* keys_ = nullptr;
  std::vector<std::function<void()>> syncs_;
  std::vector<std::pair<QWidget*, const TControl*>> widgets_;
  bool syncing_ = false;
};

}  // namespace wux::qt
