/*
 * Creates Qt widgets for the form model's controls and keeps them matching the model. Each factory
 * makes a widget and registers it with its TControl when it can take focus or be pressed. It wires
 * Qt signals back into the model, or into a handler run through the application's Dispatch, and
 * adds a closure to syncs_. Sync runs every closure, and each one sets a widget property only
 * where it differs from the model. Closures keep the last shown value in shared state, so costly
 * updates to item lists, pictures and fonts are redone only on change. syncing_ stays set during
 * Sync, so signals raised by these updates do not write back into the model.
 */
#include "ui/qt/qt_binder.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <memory>
#include <optional>
#include <tuple>

#include "forms/keyboard.h"
#include "forms/setup_application.h"
#include "ui/qt/qt_convert.h"

namespace wux::qt {
namespace {

// Applies a model font and text colour when they changed since last time.
class FontState {
public:
  void Apply(QWidget* widget, const TFont& font, QPalette::ColorRole role) {
    // The first call always applies, since applied_ starts empty. After that the font and palette
    // work is skipped while the TFont is unchanged.
    if (applied_ && *applied_ == font) return;
    applied_ = font;
    widget->setFont(ToQFont(font));
    QPalette pal = widget->palette();
    pal.setColor(role, ToQColor(font.Color));
    widget->setPalette(pal);
  }

private:
  std::optional<TFont> applied_;
};

Qt::Alignment AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify: return Qt::AlignLeft | Qt::AlignTop;
    case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignTop;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignTop;
  }
  // Reached only for a value outside the three handled cases.
  return Qt::AlignLeft | Qt::AlignTop;
}

// The size of a label that sizes itself to its text: the text's extent,
// never smaller than the form made it.
QSize AutoSize(const TLabel& label, QSize text) {
  // A label of 100x20 whose text needs 140x15 becomes 140x20.
  return {std::max(label.Width, text.width()), std::max(label.Height, text.height())};
}

}  // namespace

void Binder::SyncControl(QWidget* widget, const TControl& control, QSize size) {
  // A default QSize is invalid and stands for the model's own Width and Height.
  if (!size.isValid()) size = QSize(control.Width, control.Height);
  const QRect bounds(QPoint(control.Left, control.Top), size);
  if (widget->geometry() != bounds) widget->setGeometry(bounds);
  // isVisibleTo the parent compares the widget's own shown state, not whether a hidden parent
  // hides it.
  if (widget->isVisibleTo(widget->parentWidget()) != control.Visible) widget->setVisible(control.Visible);
  // WA_ForceDisabled is set only when the widget itself was disabled, so the attribute equalling
  // Enabled means the two disagree.
  if (widget->testAttribute(Qt::WA_ForceDisabled) == control.Enabled) widget->setEnabled(control.Enabled);
}

void Binder::Sync() {
  // Lets signal handlers tell updates made here from ones made by the user.
  syncing_ = true;
  for (const auto& sync : syncs_) sync();
  syncing_ = false;
}

// Widget signals never call form handlers directly; each handler goes through the application's
// Dispatch.
void Binder::Handle(std::function<void()> handler) { app_.Dispatch(handler); }

void Binder::Register(QWidget* widget, const TControl& control) { widgets_.emplace_back(widget, &control); }

QWidget* Binder::WidgetOf(const TControl& control) const {
  // Linear search over registered widgets. Widgets that were never registered, such as labels,
  // groups, progress bars and images, give null.
  for (const auto& [widget, model] : widgets_)
    if (model == &control) return widget;
  return nullptr;
}

const TControl* Binder::ControlOf(const QWidget* widget) const {
  for (const auto& [shown, model] : widgets_)
    if (shown == widget) return model;
  return nullptr;
}

void Binder::Press(const TControl& control) {
  auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control));
  if (!button) return;
  // A QPushButton is clicked without moving focus. Other buttons, such as a radio selected by
  // arrow key, take focus first, as a mouse click would give it.
  if (!qobject_cast<QPushButton*>(button)) button->setFocus(Qt::ShortcutFocusReason);
  button->click();
}

void Binder::ChainTabOrder() {
  // Without a keyboard model, Qt's own order of widget creation stays in force.
  if (!keys_) return;
  QWidget* previous = nullptr;
  for (const FormKeyboard::Stop& stop : keys_->TabOrder()) {
    QWidget* widget = WidgetOf(*stop.control);
    // A stop with no registered widget is skipped, and the chain continues from the last widget
    // found.
    if (!widget) continue;
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

QString Binder::ShownCaption(const TControl& control, const std::string& caption) const {
  // The keyboard model may rewrite the caption. Without one, the model's caption is shown as it
  // is.
  return ToQt(keys_ ? keys_->Caption(control, caption) : caption);
}

QLabel* Binder::Label(QWidget* parent, TLabel& label, const char* name) {
  auto* widget = new QLabel(parent);
  widget->setObjectName(name);
  // Plain text, so a caption is never read as rich text.
  widget->setTextFormat(Qt::PlainText);
  auto font = std::make_shared<FontState>();
  Add([widget, &label, font] {
    font->Apply(widget, label.Font, QPalette::WindowText);
    const QString text = ToQt(label.Caption);
    if (widget->text() != text) widget->setText(text);
    if (widget->wordWrap() != label.WordWrap) widget->setWordWrap(label.WordWrap);
    if (widget->alignment() != AlignmentOf(label.Alignment)) widget->setAlignment(AlignmentOf(label.Alignment));
    const Qt::CursorShape cursor = label.Cursor == TCursor::crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (widget->cursor().shape() != cursor) widget->setCursor(cursor);
    // A wrapped or fixed-size label keeps the form's size. Only an auto-sized, unwrapped one
    // follows its text.
    SyncControl(widget, label, label.AutoSize && !label.WordWrap ? AutoSize(label, widget->sizeHint()) : QSize());
  });
  return widget;
}

ShadowLabel* Binder::ShadowText(QWidget* parent, TRxLabel& label, const char* name) {
  auto* widget = new ShadowLabel(parent, label);
  widget->setObjectName(name);
  // The caption, font, shadow colour and shadow size last painted. The label is repainted only
  // when one of these changes.
  auto shown = std::make_shared<std::tuple<std::string, TFont, TColor, int>>();
  Add([widget, &label, shown] {
    QSize size;
    if (label.AutoSize) {
      const QFontMetrics metrics(ToQFont(label.Font));
      // The shadow offset is added to the text extent: text 120x18 with ShadowSize 2 gives 122x20,
      // which is then not allowed below the label's own Width and Height.
      size = AutoSize(label, QSize(metrics.horizontalAdvance(ToQt(label.Caption)), metrics.height()) +
                                 QSize(label.ShadowSize, label.ShadowSize));
    }
    SyncControl(widget, label, size);
    auto now = std::make_tuple(label.Caption, label.Font, label.ShadowColor, label.ShadowSize);
    if (*shown == now) return;
    *shown = std::move(now);
    widget->update();
  });
  return widget;
}

QPlainTextEdit* Binder::Memo(QWidget* parent, TMemo& memo, const char* name) {
  auto* widget = new QPlainTextEdit(parent);
  widget->setObjectName(name);
  Register(widget, memo);
  // Tab moves on, also from an editable memo; Ctrl+Tab types a tab there.
  widget->setTabChangesFocus(true);
  // Returning true swallows Ctrl+Tab in an editable memo after inserting a tab. Any other key
  // passes on, and plain Tab moves focus.
  new KeyFilter(widget, [widget, &memo](QKeyEvent* event) {
    if (event->key() != Qt::Key_Tab || event->modifiers() != Qt::ControlModifier || memo.ReadOnly) return false;
    widget->insertPlainText(QStringLiteral("\t"));
    return true;
  });
  widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  widget->document()->setDocumentMargin(2);
  // Starts empty, so the first sync always sets the text, even for an empty Lines.
  auto shown = std::make_shared<std::optional<std::vector<std::string>>>();
  auto font = std::make_shared<FontState>();
  QObject::connect(widget, &QPlainTextEdit::textChanged, widget, [this, widget, &memo, shown] {
    // User edits copy the lines into the model and into shown, so the next sync does not reset the
    // text and its cursor.
    if (syncing_) return;
    memo.Lines = SplitLines(widget->toPlainText());
    *shown = memo.Lines;
  });
  Add([widget, &memo, shown, font] {
    SyncControl(widget, memo);
    font->Apply(widget, memo.Font, QPalette::Text);
    if (*shown != memo.Lines) {
      *shown = memo.Lines;
      widget->setPlainText(JoinLines(memo.Lines));
    }
    if (widget->isReadOnly() != memo.ReadOnly) {
      widget->setReadOnly(memo.ReadOnly);
      // A read-only text still shows its cursor and can be read and
      // selected by the keyboard.
      if (memo.ReadOnly) widget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    const QFrame::Shape frame = memo.Border ? QFrame::StyledPanel : QFrame::NoFrame;
    if (widget->frameShape() != frame) widget->setFrameShape(frame);
    const auto wrap = memo.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (widget->lineWrapMode() != wrap) widget->setLineWrapMode(wrap);
    const Qt::ScrollBarPolicy vertical = memo.VerticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (widget->verticalScrollBarPolicy() != vertical) widget->setVerticalScrollBarPolicy(vertical);
    const QColor background = ToQColor(memo.Color);
    if (widget->palette().color(QPalette::Base) != background) {
      QPalette pal = widget->palette();
      pal.setColor(QPalette::Base, background);
      widget->setPalette(pal);
    }
  });
  return widget;
}

QLineEdit* Binder::Edit(QWidget* parent, TEdit& edit, const char* name) {
  auto* widget = new QLineEdit(parent);
  widget->setObjectName(name);
  Register(widget, edit);
  // textEdited fires only on user edits, not on setText, so the sync below does not loop back into
  // Typed.
  QObject::connect(widget, &QLineEdit::textEdited, widget,
                   [&edit](const QString& text) { edit.Typed(text.toStdString()); });
  Add([widget, &edit] {
    SyncControl(widget, edit);
    // What was typed stays as typed, also where the model holds '?' for a
    // character the code page lacks; a text the program put there replaces it.
    if (FromQt(widget->text()) != edit.Text) widget->setText(ToQt(edit.Text));
  });
  return widget;
}

QPushButton* Binder::Button(QWidget* parent, TButton& button, const char* name, std::function<void()> handler,
                            const QIcon& glyph) {
  auto* widget = new PushButton(parent);
  widget->setObjectName(name);
  Register(widget, button);
  if (!glyph.isNull()) widget->setIcon(glyph);
  // Enter is the view's: it presses the focused button or the default one.
  widget->setAutoDefault(false);
  // The handler is moved into the slot and run through Dispatch on each click.
  QObject::connect(widget, &QPushButton::clicked, widget, [this, handler = std::move(handler)] { Handle(handler); });
  Add([this, widget, &button] {
    SyncControl(widget, button);
    const QString text = ShownCaption(button, button.Caption);
    if (widget->text() != text) widget->setText(text);  // an '&' makes the Alt+letter accelerator
    if (widget->isFlat() != button.Flat) widget->setFlat(button.Flat);
    // With a keyboard model, that model picks the default button. Otherwise the button's own
    // Default flag decides.
    const bool isDefault = keys_ ? keys_->DefaultButton() == &button : button.Default;
    if (widget->isDefault() != isDefault) widget->setDefault(isDefault);
  });
  return widget;
}

QCheckBox* Binder::CheckBox(QWidget* parent, TCheckBox& box, const char* name) {
  auto* widget = new QCheckBox(parent);
  widget->setObjectName(name);
  Register(widget, box);
  // clicked fires only on a user action, so a setChecked from the sync never writes back.
  QObject::connect(widget, &QCheckBox::clicked, widget, [&box](bool checked) { box.Checked = checked; });
  Add([this, widget, &box] {
    SyncControl(widget, box);
    const QString text = ShownCaption(box, box.Caption);
    if (widget->text() != text) widget->setText(text);
    if (widget->isChecked() != box.Checked) widget->setChecked(box.Checked);
  });
  return widget;
}

QRadioButton* Binder::Radio(QWidget* parent, TRadioButton& radio, const char* name) {
  auto* widget = new QRadioButton(parent);
  widget->setObjectName(name);
  Register(widget, radio);
  // The buttons of a group share a parent, so Qt keeps them exclusive as
  // the model does (and tells accessibility tools they are radio buttons).
  widget->setAutoExclusive(true);
  QObject::connect(widget, &QRadioButton::clicked, widget, [this, &radio] {
    // After the model's Check, all views are refreshed so the other buttons of the group show the
    // model's state.
    radio.Check();
    app_.RefreshViews();
  });
  // The arrow keys select the next button of the group.
  new KeyFilter(widget, [this, &radio](QKeyEvent* event) {
    const int key = event->key();
    if (!keys_ || (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right))
      return false;
    // Down and Right step forward (+1), Up and Left step back (-1). The arrow key is consumed even
    // when there is no target.
    if (const TRadioButton* next = keys_->ArrowTarget(radio, key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1))
      Press(*next);
    return true;
  });
  Add([this, widget, &radio] {
    SyncControl(widget, radio);
    const QString text = ShownCaption(radio, radio.Caption);
    if (widget->text() != text) widget->setText(text);
    if (widget->isChecked() != radio.Checked) {
      // Qt refuses to clear the checked button of an exclusive group; the
      // model may (Cancel clears the restart choice).
      widget->setAutoExclusive(radio.Checked);
      widget->setChecked(radio.Checked);
      widget->setAutoExclusive(true);
    }
    // A radio that is not a tab stop can still take focus by click.
    const Qt::FocusPolicy policy = !keys_ || keys_->TabStop(radio) ? Qt::StrongFocus : Qt::ClickFocus;
    if (widget->focusPolicy() != policy) widget->setFocusPolicy(policy);
  });
  return widget;
}

QListWidget* Binder::ListBox(QWidget* parent, TListBox& list, const char* name, std::function<void()> onDoubleClick) {
  auto* widget = new QListWidget(parent);
  widget->setObjectName(name);
  Register(widget, list);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(widget, &QListWidget::currentRowChanged, widget, [this, &list](int row) {
    // Row changes caused by the sync's clear and setCurrentRow are ignored. Only the user's ones
    // reach ItemIndex.
    if (!syncing_) list.ItemIndex = row;
  });
  QObject::connect(widget, &QListWidget::itemDoubleClicked, widget,
                   [this, widget, &list, onDoubleClick](QListWidgetItem* item) {
                     list.ItemIndex = widget->row(item);
                     Handle(onDoubleClick);
                   });
  // Space does what a double-click on the current entry does.
  new KeyFilter(widget, [this, widget, &list, onDoubleClick](QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) return false;
    list.ItemIndex = widget->currentRow();
    // With no current row, ItemIndex becomes -1 and no handler runs, but Space is still consumed.
    if (list.ItemIndex >= 0) Handle(onDoubleClick);
    return true;
  });
  auto shown = std::make_shared<std::optional<std::vector<std::string>>>();
  Add([widget, &list, shown] {
    SyncControl(widget, list);
    if (*shown != list.Items) {
      *shown = list.Items;
      // Any change in the items rebuilds the whole list. The next line then restores the model's
      // row.
      widget->clear();
      for (const std::string& item : list.Items) widget->addItem(ToQt(item));
    }
    if (widget->currentRow() != list.ItemIndex) widget->setCurrentRow(list.ItemIndex);
  });
  return widget;
}

QProgressBar* Binder::Progress(QWidget* parent, TProgressBar& bar, const char* name) {
  auto* widget = new QProgressBar(parent);
  widget->setObjectName(name);
  widget->setTextVisible(false);
  Add([widget, &bar] {
    SyncControl(widget, bar);
    if (widget->minimum() != bar.Min || widget->maximum() != bar.Max)
      widget->setRange(bar.Min, std::max(bar.Min, bar.Max));
    if (widget->value() != bar.Position) widget->setValue(bar.Position);
  });
  return widget;
}

QGroupBox* Binder::Group(QWidget* parent, TGroupBox& group, const char* name) {
  auto* widget = new QGroupBox(parent);
  widget->setObjectName(name);
  Add([widget, &group] {
    SyncControl(widget, group);
    const QString text = ToQt(group.Caption);
    if (widget->title() != text) widget->setTitle(text);
  });
  return widget;
}

PictureBox* Binder::Image(QWidget* parent, TImage& image, const char* name, const QPixmap& builtIn) {
  auto* widget = new PictureBox(parent);
  widget->setObjectName(name);
  widget->SetPixmap(builtIn);
  // Which picture is shown: its file, size and dimensions (comparing the
  // bytes on every refresh would cost too much for a large picture).
  using Identity = std::tuple<std::string, size_t, int, int>;
  auto shown = std::make_shared<Identity>();
  Add([widget, &image, shown, builtIn] {
    SyncControl(widget, image);
    const TPicture& picture = image.Picture;
    // Data size and dimensions stand in for the bytes, so a picture is reloaded only when one of
    // these or the file name changes.
    const Identity identity{picture.FileName, picture.Data.size(), picture.Width, picture.Height};
    if (*shown == identity) return;
    *shown = identity;
    const QPixmap loaded = PictureOf(image.Picture);
    // A picture that does not load falls back to the built-in pixmap given at creation.
    widget->SetPixmap(loaded.isNull() ? builtIn : loaded);
  });
  return widget;
}

}  // namespace wux::qt
