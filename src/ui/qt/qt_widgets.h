#pragma once
// The widgets the forms need beyond Qt's own: the gradient panel, the label
// with a drop shadow, the picture, the raised panel, the bar with a line
// along its top edge, and the window classes that pass the window events of
// a form (close box, clicks, resizes) on to its view.

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QWidget>
#include <functional>

#include "forms/controls.h"

namespace wux::qt {

// TFountainFill: the gradient in 255 bands from StartColor at the top edge
// to EndColor at the bottom edge.
class GradientPanel : public QWidget {
public:
  GradientPanel(QWidget* parent, const TFountainFill& model);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TFountainFill& model_;
};

// TRxLabel: the text drawn over its shadow, which is ShadowSize pixels to
// the right and below in ShadowColor; the background shows through.
class ShadowLabel : public QWidget {
public:
  ShadowLabel(QWidget* parent, const TRxLabel& model);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TRxLabel& model_;
};

// TImage: the picture at the top left corner; transparent where the
// picture is.
class PictureBox : public QWidget {
public:
  explicit PictureBox(QWidget* parent);
  void SetPixmap(const QPixmap& pixmap);
  const QPixmap& Pixmap() const { return pixmap_; }
  std::function<void()> onDoubleClick;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  QPixmap pixmap_;
};

// The forms' push buttons: a focused one always shows a focus frame, also
// a flat one and also when the focus did not come from the keyboard (the
// style would draw none there).
class PushButton : public QPushButton {
public:
  explicit PushButton(QWidget* parent) : QPushButton(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override;
};

// TPanel with raised inner and outer bevels, filled with its colour.
class BevelPanel : public QWidget {
public:
  BevelPanel(QWidget* parent, const TPanel& model);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TPanel& model_;
};

// The wizard's bottom bar: the dialog colour with a thin etched line along
// its top edge.
class BarPanel : public QWidget {
public:
  explicit BarPanel(QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// Hands the key presses of a widget to `onKey` before the widget sees
// them; a key that onKey handled goes no further.
class KeyFilter : public QObject {
public:
  KeyFilter(QWidget* widget, std::function<bool(QKeyEvent*)> onKey);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<bool(QKeyEvent*)> onKey_;
};

// The top-level window of a form. The close box, Alt+F4 and the like never
// close it directly: onCloseRequest decides (the view hides the window when
// the form has closed). Keys that no control took (Enter, Esc) go to onKey.
template <class Base>
class FormWindow : public Base {
public:
  FormWindow() : Base(nullptr) {}
  std::function<void()> onCloseRequest;
  std::function<void(QMouseEvent*)> onMousePress;
  std::function<void()> onResized;
  std::function<bool(QKeyEvent*)> onKey;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (onKey && onKey(event))
      event->accept();
    else
      Base::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (onCloseRequest) onCloseRequest();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (onMousePress)
      onMousePress(event);
    else
      Base::mousePressEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    Base::resizeEvent(event);
    if (onResized) onResized();
  }
};

// A dialog window whose keys are the view's (onKey): the dialog never
// closes itself.
class DialogWindow : public FormWindow<QDialog> {
public:
  void reject() override {}
  void accept() override {}
};

}  // namespace wux::qt
