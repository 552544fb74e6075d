/*
 * Builds the Select Directory dialog from the form's controls. The folder list and the drive box
 * are bound by hand: each registers a sync closure with the Binder that rebuilds its items only
 * when the model's rows or drive letters differ from the last ones shown, then sets the current
 * row from the model. User actions (double-click, Space, selection, drive choice) reach the form's
 * handlers through the application's Dispatch. The window is a DialogWindow, so Enter, Esc and the
 * close box go to the form rather than closing the dialog.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "forms/keyboard.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_views.h"

namespace wux::qt {
namespace {

constexpr int kIndent = 10;  // pixels per folder level
// The item data role that carries a row's folder level to the delegate.
constexpr int kLevelRole = Qt::UserRole + 1;

// The folder list's rows: indented by their level, ItemHeight pixels high.
class FolderRowDelegate : public QStyledItemDelegate {
public:
  FolderRowDelegate(QObject* parent, const TDirectoryListBox& model) : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    // The row is painted with its left edge moved right by level times kIndent; a level 2 row
    // starts 20 px in.
    shifted.rect.setLeft(option.rect.left() + index.data(kLevelRole).toInt() * kIndent);
    QStyledItemDelegate::paint(painter, shifted, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The width grows by the same indent so indented names are not clipped; the height is always
    // the model's ItemHeight.
    return {hint.width() + index.data(kLevelRole).toInt() * kIndent, model_.ItemHeight};
  }

private:
  const TDirectoryListBox& model_;
};

using FolderRows = std::vector<std::tuple<std::string, int, bool>>;

// The snapshot of name, level and open flag that the sync compares to decide whether to rebuild
// the list.
FolderRows RowsOf(const TDirectoryListBox& list) {
  FolderRows rows;
  for (const TDirectoryItem& item : list.Items()) rows.emplace_back(item.Name, item.Level, item.Open);
  return rows;
}

QListWidget* FolderList(Binder& b, QWidget* parent, TForm3& form) {
  TDirectoryListBox& model = form.DirectoryListBox1;
  auto* list = b.Plain(new QListWidget(parent), model, "DirectoryListBox1");
  list->setItemDelegate(new FolderRowDelegate(list, model));
  list->setIconSize(QSize(16, 16));
  list->setUniformItemSizes(true);
  // A double-click or Space opens a folder; moving the selection shows its
  // path in the path box.
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&b, list, &form](QListWidgetItem* item) {
    // The row is looked up when the click happens, and form and b are held by reference, so they
    // must live as long as the list.
    const int index = list->row(item);
    b.App().Dispatch([&form, index] { form.DirectoryListBox1DblClick(index); });
  });
  new KeyFilter(list, [&b, list, &form](QKeyEvent* event) {
    // Space with any modifier passes through to the list. Plain Space is consumed even when no row
    // is current, and then nothing is dispatched.
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) return false;
    if (const int index = list->currentRow(); index >= 0)
      b.App().Dispatch([&form, index] { form.DirectoryListBox1DblClick(index); });
    return true;
  });
  QObject::connect(list, &QListWidget::currentRowChanged, list, [&b, &form](int index) {
    // setCurrentRow inside the sync also emits currentRowChanged; the Syncing check keeps that
    // from calling back into the form, and -1 (a cleared list) is ignored.
    if (!b.Syncing() && index >= 0) b.App().Dispatch([&form, index] { form.DirectoryListBox1Select(index); });
  });
  // The snapshot lives in a shared_ptr captured by the closure, so it stays with the closure for
  // as long as the Binder keeps it.
  auto shown = std::make_shared<FolderRows>();
  b.Add([list, &model, shown] {
    FolderRows rows = RowsOf(model);
    if (rows == *shown) return;
    *shown = std::move(rows);
    list->clear();
    int current = -1;
    for (const TDirectoryItem& entry : model.Items()) {
      auto* item = new QListWidgetItem(ToQt(entry.Name), list);
      item->setData(kLevelRole, entry.Level);
      // Level 0 rows get the drive icon; deeper rows get the open or closed folder by their Open
      // flag.
      item->setIcon(BuiltInIcon(entry.Level == 0 ? Picture::Drive
                                : entry.Open     ? Picture::FolderOpen
                                                 : Picture::FolderClosed));
      // The last open entry becomes the current row; with none open it stays -1 and the selection
      // is cleared.
      if (entry.Open) current = list->row(item);
    }
    list->setCurrentRow(current);
  });
  return list;
}

QComboBox* DriveList(Binder& b, QWidget* parent, TForm3& form) {
  TDriveComboBox& model = form.DriveComboBox1;
  auto* combo = b.Plain(new QComboBox(parent), model, "DriveComboBox1");
  combo->setIconSize(QSize(16, 16));
  // The index is checked against Drives, since the combo may be out of step with the model, and
  // the letter is captured by value before the dispatch.
  QObject::connect(combo, &QComboBox::activated, combo, [&b, &model](int index) {
    if (index < 0 || index >= static_cast<int>(model.Drives.size())) return;
    const char letter = model.Drives[static_cast<size_t>(index)];
    b.App().Dispatch([&model, letter] { model.SetDrive(letter); });
  });
  auto shown = std::make_shared<std::vector<char>>();
  b.Add([combo, &model, shown] {
    // Items are rebuilt only when the list of letters changes; each shows the letter in lower case
    // with a colon, so 'C' becomes "c:".
    if (*shown != model.Drives) {
      *shown = model.Drives;
      combo->clear();
      for (char letter : model.Drives)
        combo->addItem(BuiltInIcon(Picture::Drive), QString(QChar::fromLatin1(letter)).toLower() + QLatin1Char(':'));
    }
    const auto at = std::find(model.Drives.begin(), model.Drives.end(), model.Drive);
    // A Drive that is not in Drives gives -1, which leaves the combo with no current item.
    const int index = at == model.Drives.end() ? -1 : static_cast<int>(at - model.Drives.begin());
    if (combo->currentIndex() != index) combo->setCurrentIndex(index);
  });
  return combo;
}

}  // namespace

SelectDirectoryView::SelectDirectoryView(QtFrontEnd& front, TForm3& form)
    : QtFormView(front, form, std::make_unique<SelectDirectoryKeyboard>(form)), dialog_(form) {
  auto* window = MakeWindow<DialogWindow>();
  // The close box only asks the form; the window stays until the form itself closes.
  window->onCloseRequest = [this] { Dispatch([this] { dialog_.CloseRequest(); }); };
  Binder& b = binder_;
  QGroupBox* group = b.Group(window, form.GroupBox1, "GroupBox1");
  b.Memo(group, form.Memo1, "Memo1");
  b.Label(window, form.Label1, "Label1");
  b.Edit(window, form.Edit1, "Edit1");
  b.Label(window, form.Label2, "Label2");
  FolderList(b, window, form);
  b.Label(window, form.Label3, "Label3");
  DriveList(b, window, form);
  b.Button(
      window, form.BitBtn1, "BitBtn1", [&form] { form.BitBtn1Click(); }, BuiltInIcon(Picture::GlyphOk));
  b.Button(
      window, form.BitBtn2, "BitBtn2", [&form] { form.BitBtn2Click(); }, BuiltInIcon(Picture::GlyphCancel));
  ChainTabOrder();
}

}  // namespace wux::qt
