/*
 * Widgets painted by hand from their model objects, which they hold by reference and read again on
 * each paint, so a change to the model shows after the next update. KeyFilter and FormWindow give
 * the keys, clicks, resizes and close requests of a widget to callbacks set by the view, and the
 * view decides what each does. PushButton and BarPanel are drawn from the style and the palette
 * alone.
 */
#include "ui/qt/qt_widgets.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "ui/qt/qt_convert.h"

namespace wux::qt {

GradientPanel::GradientPanel(QWidget* parent, const TFountainFill& model) : QWidget(parent), model_(model) {
  // Qt does not erase the background before paintEvent, because the bands are painted over the
  // whole surface.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  for (const GradientBand& band :
       GradientBands(ResolveColor(model_.StartColor), ResolveColor(model_.EndColor), height())) {
    // Bands with no height are skipped, so a short panel draws fewer fills.
    if (band.bottom > band.top)
      p.fillRect(0, band.top, width(), band.bottom - band.top, QColor(band.color.r, band.color.g, band.color.b));
  }
}

ShadowLabel::ShadowLabel(QWidget* parent, const TRxLabel& model) : QWidget(parent), model_(model) {}

void ShadowLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setFont(ToQFont(model_.Font));
  const QString text = ToQt(model_.Caption);
  // The shadow is drawn first and the text second, so the text lies on top. With ShadowSize 2 the
  // shadow's rectangle starts 2 px right of and below the text's, and only its top-left corner
  // moves.
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  const int s = model_.ShadowSize;
  p.setPen(ToQColor(model_.ShadowColor));
  p.drawText(rect().adjusted(s, s, 0, 0), flags, text);
  p.setPen(ToQColor(model_.Font.Color));
  p.drawText(rect(), flags, text);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPixmap(const QPixmap& pixmap) {
  pixmap_ = pixmap;
  update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
  // With no pixmap nothing is painted, and the parent shows through.
  if (pixmap_.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, pixmap_);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // With no handler set, the double-click goes on to QWidget as usual.
  if (onDoubleClick)
    onDoubleClick();
  else
    QWidget::mouseDoubleClickEvent(event);
}

void PushButton::paintEvent(QPaintEvent* event) {
  // The style paints the button first, then the frame is drawn over it 3 px inside each edge.
  // State_KeyboardFocusChange makes the style draw the frame even when the focus came by mouse or
  // code.
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  frame.state |= QStyle::State_KeyboardFocusChange;
  frame.rect = rect().adjusted(3, 3, -3, -3);
  frame.backgroundColor = palette().color(QPalette::Button);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

BevelPanel::BevelPanel(QWidget* parent, const TPanel& model) : QWidget(parent), model_(model) {}

void BevelPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), ToQColor(model_.Color));
  // Outer bevel, then the inner one a pixel further in.
  const struct {
    QColor light, dark;
  } bevels[] = {{pal.color(QPalette::Light), pal.color(QPalette::Shadow)},
                {pal.color(QPalette::Midlight), pal.color(QPalette::Dark)}};
  // The loop draws two rings: light on the top and left, dark on the bottom and right. After each
  // ring r shrinks by a pixel on every side, so for a 100 x 40 panel the outer ring spans 0..98 x
  // 0..38 and the inner one 1..97 x 1..37.
  QRect r = rect().adjusted(0, 0, -1, -1);
  for (const auto& bevel : bevels) {
    p.setPen(bevel.light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bevel.dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    r.adjust(1, 1, -1, -1);
  }
}

KeyFilter::KeyFilter(QWidget* widget, std::function<bool(QKeyEvent*)> onKey)
    : QObject(widget), onKey_(std::move(onKey)) {
  widget->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are offered; when onKey_ returns true the event is consumed and the widget
  // never sees it, and any other event goes through unchanged.
  if (event->type() == QEvent::KeyPress && onKey_(static_cast<QKeyEvent*>(event))) return true;
  return QObject::eventFilter(watched, event);
}

BarPanel::BarPanel(QWidget* parent) : QWidget(parent) {}

void BarPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Dark));
  // A dark line on row 0 over a light one on row 1 gives the etched edge.
  p.drawLine(0, 0, width() - 1, 0);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, 1, width() - 1, 1);
}

}  // namespace wux::qt
