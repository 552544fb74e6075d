// Icon conversion through Qt's image plug-ins: every square image of an
// .ico file becomes one PNG of its size.

#include <QImage>
#include <QImageReader>
#include <QString>

#include <set>

#include "ui/qt/qt_services.h"

namespace wux {
namespace {

// The sizes the hicolor icon theme has folders for.
bool StandardSize(int size) {
  static const std::set<int> sizes = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
  return sizes.count(size) != 0;
}

class QtIconConverter : public IconConverter {
public:
  std::vector<int> WritePngs(const std::string& hostIconFile,
                             const std::function<std::string(int size)>& pngPathFor) override {
    QImageReader reader(QString::fromStdString(hostIconFile));
    std::vector<int> written;
    std::set<int> seen;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
      if (i > 0 && !reader.jumpToNextImage()) break;
      const QImage image = reader.read();
      if (image.isNull() || image.width() != image.height() || !StandardSize(image.width())) continue;
      // Of several images of one size, the first (usually the deepest) wins.
      if (!seen.insert(image.width()).second) continue;
      const QString path = QString::fromStdString(pngPathFor(image.width()));
      if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) written.push_back(image.width());
    }
    return written;
  }
};

}  // namespace

std::unique_ptr<IconConverter> MakeQtIconConverter() { return std::make_unique<QtIconConverter>(); }

}  // namespace wux
