/*
 * Paints the program's built-in pictures with QPainter into transparent pixmaps, and loads the
 * model's own pictures from their bytes. Draw picks the canvas size, then one switch case composes
 * the picture from the shape helpers, which scale their points from the rectangle they are given.
 * Pictures are 32 by 32 pixels and glyphs 16 by 16; only the destination strip takes the caller's
 * size. BuiltInIcon adds a 64-pixel copy of the setup icon.
 */
#include "ui/qt/qt_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

namespace wux::qt {
namespace {

// Filled transparent because a new QPixmap's contents are undefined; the shapes are then drawn
// over clear pixels.
QPixmap Blank(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A box with a lid, the package: the setup icon's body.
void DrawPackage(QPainter& p, const QRectF& r) {
  const QColor side(176, 120, 48), front(214, 158, 76), top(236, 196, 120);
  // d is the depth of the box in perspective. For the 27 by 20 setup icon body it is 6.75, so the
  // lid and the right face are that deep and the front is 20.25 by 13.25.
  const qreal d = r.width() * 0.25;
  QPolygonF lid{{r.left(), r.top() + d}, {r.left() + d, r.top()}, {r.right(), r.top()}, {r.right() - d, r.top() + d}};
  QPolygonF right{
      {r.right() - d, r.top() + d}, {r.right(), r.top()}, {r.right(), r.bottom() - d}, {r.right() - d, r.bottom()}};
  p.setPen(QPen(QColor(90, 60, 20), 1));
  p.setBrush(top);
  p.drawPolygon(lid);
  p.setBrush(side);
  p.drawPolygon(right);
  p.setBrush(front);
  p.drawRect(QRectF(r.left(), r.top() + d, r.width() - d, r.height() - d));
  p.setPen(QPen(QColor(120, 80, 30), 2));
  // A strap down the front face, at half of the front's width.
  p.drawLine(QPointF(r.left() + (r.width() - d) / 2, r.top() + d), QPointF(r.left() + (r.width() - d) / 2, r.bottom()));
}

void DrawArrowDown(QPainter& p, const QRectF& r, const QColor& color) {
  const qreal cx = r.center().x();
  // The shaft is 40% of the width wide and fills the upper half; the head spans the full width in
  // the lower half and ends at the bottom centre.
  QPolygonF arrow{{cx - r.width() * 0.2, r.top()},
                  {cx + r.width() * 0.2, r.top()},
                  {cx + r.width() * 0.2, r.top() + r.height() * 0.5},
                  {r.right(), r.top() + r.height() * 0.5},
                  {cx, r.bottom()},
                  {r.left(), r.top() + r.height() * 0.5},
                  {cx - r.width() * 0.2, r.top() + r.height() * 0.5}};
  p.setPen(QPen(color.darker(160), 1));
  p.setBrush(color);
  p.drawPolygon(arrow);
}

void DrawFolder(QPainter& p, const QRectF& r, bool open) {
  const QColor paper(250, 214, 96), edge(160, 120, 20);
  p.setPen(QPen(edge, 1));
  p.setBrush(paper.darker(110));
  // The back sheet with its tab: the top edge sits at 15% of the height up to 40% of the width,
  // then slopes down to 30% from half the width on.
  QPolygonF back{{r.left(), r.top() + r.height() * 0.15},
                 {r.left() + r.width() * 0.4, r.top() + r.height() * 0.15},
                 {r.left() + r.width() * 0.5, r.top() + r.height() * 0.3},
                 {r.right(), r.top() + r.height() * 0.3},
                 {r.right(), r.bottom()},
                 {r.left(), r.bottom()}};
  p.drawPolygon(back);
  p.setBrush(paper);
  if (open) {
    // The open front is slanted and reaches 5% of the width past the rectangle's right edge.
    QPolygonF front{{r.left() + r.width() * 0.15, r.top() + r.height() * 0.45},
                    {r.right() + r.width() * 0.05, r.top() + r.height() * 0.45},
                    {r.right() - r.width() * 0.1, r.bottom()},
                    {r.left(), r.bottom()}};
    p.drawPolygon(front);
  } else {
    // The closed front covers the lower 60% across the full width.
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.4, r.width(), r.height() * 0.6));
  }
}

void DrawMonitor(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(200, 200, 200));
  const QRectF body(r.left(), r.top(), r.width(), r.height() * 0.7);
  p.drawRoundedRect(body, 2, 2);
  p.setBrush(QColor(0, 96, 160));
  // The blue screen sits 3 pixels inside the body, whatever the monitor's size.
  p.drawRect(body.adjusted(3, 3, -3, -3));
  p.setBrush(QColor(160, 160, 160));
  // A neck below the body, then the foot along the bottom edge.
  p.drawRect(QRectF(r.center().x() - r.width() * 0.1, body.bottom(), r.width() * 0.2, r.height() * 0.15));
  p.drawRect(QRectF(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.15, r.width() * 0.6, r.height() * 0.15));
}

void DrawCheck(QPainter& p, const QRectF& r, const QColor& color, qreal width) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  // The check runs from the left at 55% of the height, down to its low point at 40% of the width,
  // then up to the top right.
  path.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55);
  path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.85);
  path.lineTo(r.right() - r.width() * 0.05, r.top() + r.height() * 0.15);
  p.drawPath(path);
}

void DrawCross(QPainter& p, const QRectF& r, const QColor& color, qreal width) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void DrawTriangleArrow(QPainter& p, const QRectF& r, bool right, const QColor& color) {
  const qreal tip = right ? r.right() : r.left();
  // base is where the head begins, 45% in from the tail side; the shaft spans 35% to 65% of the
  // height, so one polygon serves both directions.
  const qreal base = right ? r.left() + r.width() * 0.45 : r.right() - r.width() * 0.45;
  const qreal tail = right ? r.left() : r.right();
  QPolygonF arrow{{tail, r.top() + r.height() * 0.35},
                  {base, r.top() + r.height() * 0.35},
                  {base, r.top()},
                  {tip, r.center().y()},
                  {base, r.bottom()},
                  {base, r.top() + r.height() * 0.65},
                  {tail, r.top() + r.height() * 0.65}};
  p.setPen(QPen(color.darker(170), 1));
  p.setBrush(color);
  p.drawPolygon(arrow);
}

QPixmap Draw(Picture picture, QSize size) {
  // Relies on the enumerators from GlyphCancel on being the 16-pixel glyphs and all those before
  // it the 32-pixel pictures.
  const bool glyph = picture >= Picture::GlyphCancel;
  const int edge = glyph ? 16 : 32;
  // QSize() is not valid, so a strip asked for with no size is 32 by 32 as well; every other
  // picture ignores the size it is given.
  if (picture != Picture::DestinationStrip || !size.isValid()) size = QSize(edge, edge);
  QPixmap pixmap = Blank(size.width(), size.height());
  QPainter p(&pixmap);
  // With antialiasing, coordinates at half pixels put 1-pixel pen lines on pixel centres, so those
  // lines stay sharp.
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case Picture::SetupIcon:
      DrawPackage(p, QRectF(2.5, 10.5, 27, 20));
      DrawArrowDown(p, QRectF(9.5, 0.5, 14, 14), QColor(40, 170, 60));
      break;
    case Picture::Preparing: {
      // A floppy disk with an arrow out of it.
      p.setPen(QPen(QColor(20, 20, 60), 1));
      p.setBrush(QColor(40, 60, 140));
      p.drawRoundedRect(QRectF(2.5, 6.5, 24, 24), 2, 2);
      p.setBrush(QColor(200, 200, 210));
      p.drawRect(QRectF(8.5, 6.5, 12, 8));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 19.5, 16, 11));
      DrawArrowDown(p, QRectF(18.5, 0.5, 13, 16), QColor(40, 170, 60));
      break;
    }
    case Picture::Warning: {
      QPolygonF triangle{{16, 2}, {30.5, 29.5}, {1.5, 29.5}};
      p.setPen(QPen(QColor(120, 90, 0), 1.2));
      p.setBrush(QColor(255, 210, 0));
      p.drawPolygon(triangle);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawRoundedRect(QRectF(14.5, 10, 3, 11), 1.5, 1.5);
      p.drawEllipse(QRectF(14.5, 23, 3, 3));
      break;
    }
    case Picture::DestinationStrip: {
      // The gradient runs from the top to the bottom of the strip, whatever its height.
      QLinearGradient shade(0, 0, 0, size.height());
      shade.setColorAt(0, QColor(0, 64, 160));
      shade.setColorAt(1, QColor(0, 16, 48));
      p.fillRect(pixmap.rect(), shade);
      // The folder is the strip's width less an 8-pixel margin, at most 28 pixels, and starts 10
      // pixels below the top. A 100-pixel strip gets a 28-pixel folder at x 36; a 20-pixel strip
      // gets a 12-pixel one at x 4.
      const qreal w = std::min<qreal>(size.width() - 8, 28);
      DrawFolder(p, QRectF((size.width() - w) / 2, 10, w, w * 0.85), true);
      break;
    }
    case Picture::ProgramFolder:
      DrawFolder(p, QRectF(1.5, 4.5, 26, 22), false);
      DrawArrowDown(p, QRectF(18.5, 14.5, 13, 17), QColor(40, 170, 60));
      break;
    case Picture::InstallType:
      DrawMonitor(p, QRectF(1.5, 2.5, 20, 20));
      // The second monitor is drawn later, so it overlaps the first in front.
      DrawMonitor(p, QRectF(10.5, 10.5, 21, 21));
      break;
    case Picture::Ready:
      DrawPackage(p, QRectF(1.5, 9.5, 25, 20));
      DrawCheck(p, QRectF(12, 1, 19, 17), QColor(20, 150, 40), 3.5);
      break;
    case Picture::Installing:
      DrawMonitor(p, QRectF(1.5, 10.5, 22, 21));
      DrawPackage(p, QRectF(16.5, 1.5, 15, 12));
      break;
    case Picture::GlyphCancel: DrawCross(p, QRectF(3, 3, 10, 10), QColor(200, 30, 30), 2.5); break;
    case Picture::GlyphBack: DrawTriangleArrow(p, QRectF(1.5, 2.5, 13, 11), false, QColor(40, 110, 210)); break;
    case Picture::GlyphNext: DrawTriangleArrow(p, QRectF(1.5, 2.5, 13, 11), true, QColor(40, 110, 210)); break;
    case Picture::GlyphInstall:
      DrawPackage(p, QRectF(0.5, 5.5, 13, 10));
      DrawArrowDown(p, QRectF(8.5, 0.5, 7, 9), QColor(40, 170, 60));
      break;
    case Picture::GlyphOk: DrawCheck(p, QRectF(2, 2, 12, 12), QColor(20, 150, 40), 2.5); break;
    case Picture::FolderClosed: DrawFolder(p, QRectF(0.5, 1.5, 15, 13), false); break;
    case Picture::FolderOpen: DrawFolder(p, QRectF(0.5, 1.5, 14, 13), true); break;
    case Picture::Drive:
      p.setPen(QPen(QColor(70, 70, 70), 1));
      p.setBrush(QColor(190, 190, 190));
      p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
      p.setBrush(QColor(40, 200, 40));
      p.drawRect(QRectF(11.5, 8.5, 2, 1.5));
      break;
  }
  return pixmap;
}

}  // namespace

QPixmap BuiltInPicture(Picture picture, QSize size) { return Draw(picture, size); }

QIcon BuiltInIcon(Picture picture) {
  QIcon icon(BuiltInPicture(picture));
  if (picture == Picture::SetupIcon) {
    // A larger rendering for task bars and window lists.
    QPixmap large = Blank(64, 64);
    QPainter p(&large);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(large.rect(), BuiltInPicture(picture));
    icon.addPixmap(large);
  }
  return icon;
}

QPixmap PictureOf(const TPicture& picture) {
  QPixmap pixmap;
  // An empty picture, or bytes no Qt image plug-in reads, leave the pixmap null, which
  // CanShowPicture reports as not showable.
  if (!picture.Empty())
    pixmap.loadFromData(reinterpret_cast<const uchar*>(picture.Data.data()), static_cast<uint>(picture.Data.size()));
  return pixmap;
}

}  // namespace wux::qt
