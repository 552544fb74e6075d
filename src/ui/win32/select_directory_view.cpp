/*
 * Builds the directory-selection dialog: a group with a memo, labels, a path edit, a folder list,
 * a drive selector and two buttons. The folder list and drive selector are assembled here from
 * system controls. Each gets hooks that turn the user's picks into calls on the form or its drive
 * model through the binder's Handle. Each also gets a sync that rebuilds the control's rows only
 * when the model's rows differ from those last shown. Every hook checks Syncing first, so
 * notifications caused by a sync's own list and combo messages never reach the model.
 */
#include <algorithm>
#include <cwctype>

#include "forms/keyboard.h"
#include "forms/select_directory.h"
#include "forms/setup_application.h"
#include "ui/win32/win32_views.h"

namespace wux::win32 {
namespace {

constexpr int kIndent = 10;          // pixels per folder level
constexpr int kDroppedHeight = 160;  // the drive list dropped down

// The folder list: an owner-drawn list box whose rows are indented by their
// level and carry a drive, open-folder or closed-folder icon.
void FolderList(Binder& b, HWND parent, TForm3& form) {
  TDirectoryListBox& model = form.DirectoryListBox1;
  const HWND list = b.System(L"LISTBOX", parent, model, "DirectoryListBox1",
                             WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                 LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                             WS_EX_CLIENTEDGE);

  ControlHooks& hooks = b.Hooks(list);
  // A double-click or Space opens the selected folder; moving the selection
  // shows its path in the path box.
  const auto selectedEntry = [list] { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); };
  hooks.command = [&b, &form, selectedEntry](WORD code) {
    if (b.Syncing()) return;
    const int index = selectedEntry();
    if (index < 0) return;
    if (code == LBN_DBLCLK) b.Handle([&form, index] { form.DirectoryListBox1DblClick(index); });
    if (code == LBN_SELCHANGE) b.Handle([&form, index] { form.DirectoryListBox1Select(index); });
  };
  hooks.key = [&b, &form, selectedEntry](WORD key) {
    // Returns false for other keys and during a sync. Space counts as handled even when no row is
    // selected.
    if (key != VK_SPACE || b.Syncing()) return false;
    if (const int index = selectedEntry(); index >= 0)
      b.Handle([&form, index] { form.DirectoryListBox1DblClick(index); });
    return true;
  };
  hooks.draw = [&b, &model](const DRAWITEMSTRUCT& item) {
    // itemID is -1 when the list has no items and only draws its focus. An index past the model's
    // items means the model changed before the rows were rebuilt; in both cases nothing is drawn.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= model.Items().size()) return;
    const Scale& scale = b.Scaling();
    const TDirectoryItem& entry = model.Items()[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // For example, at level 2 the icon starts 2 + 2 × 10 = 22 model pixels from the row's left,
    // scaled by Px. The text starts a further scaled 20 pixels to the right.
    const int left = item.rcItem.left + scale.Px(2 + entry.Level * kIndent);
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2;
    const int size = scale.Px(16);
    // Level 0 rows are drives. Deeper rows show an open or closed folder according to Open.
    const BuiltIn icon = entry.Level == 0 ? BuiltIn::Drive : entry.Open ? BuiltIn::FolderOpen : BuiltIn::FolderClosed;
    ::DrawIconEx(item.hDC, left, middle - size / 2, BuiltInIcon(icon, size), size, size, 0, nullptr, DI_NORMAL);
    RECT text = item.rcItem;
    text.left = left + scale.Px(20);
    ::SetBkMode(item.hDC, TRANSPARENT);
    ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring name = Wide(entry.Name);
    ::DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &text,
                DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
  };
  using Rows = std::vector<std::tuple<std::string, int, bool>>;
  auto shown = std::make_shared<Rows>();
  // rowHeight starts at 0, so the first sync always sets the item height. After that it is sent
  // again only when the scaled ItemHeight changes, for example after a DPI change.
  b.Add([&b, list, &model, shown, rowHeight = std::make_shared<int>(0)] {
    b.SyncControl(list, model);
    if (const int height = b.Scaling().Px(model.ItemHeight); height != *rowHeight) {
      *rowHeight = height;
      ::SendMessageW(list, LB_SETITEMHEIGHT, 0, height);
    }
    Rows rows;
    for (const TDirectoryItem& item : model.Items()) rows.emplace_back(item.Name, item.Level, item.Open);
    // Rows compare name, level and open flag, which are exactly what the draw hook shows. An
    // unchanged model leaves the list and its selection alone.
    if (rows == *shown) return;
    *shown = std::move(rows);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int current = -1;
    for (const TDirectoryItem& entry : model.Items()) {
      const auto index = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry.Name).c_str()));
      // The selection lands on the last open entry. With none open, current stays -1 and
      // LB_SETCURSEL clears the selection.
      if (entry.Open) current = static_cast<int>(index);
    }
    ::SendMessageW(list, LB_SETCURSEL, current, 0);
  });
}

// The drive selector: "c:", "d:", ... as the drive map has them.
void DriveList(Binder& b, HWND parent, TForm3& form) {
  TDriveComboBox& model = form.DriveComboBox1;
  // A copy of the model with only the height raised: a drop-down combo box's window height
  // includes its dropped list, so the window is created at least kDroppedHeight tall.
  TControl dropped = model;  // the list drops below the box
  dropped.Height = std::max(model.Height, kDroppedHeight);
  const HWND combo =
      b.System(L"COMBOBOX", parent, dropped, "DriveComboBox1", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
  // System registered the combo box with the copy. Registering again binds the window to the real
  // model, so WindowOf and ControlOf find it.
  b.Register(combo, model);
  b.Hooks(combo).command = [&b, combo, &model](WORD code) {
    if (code != CBN_SELCHANGE || b.Syncing()) return;
    const auto index = static_cast<size_t>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
    // A -1 from CB_GETCURSEL becomes the largest size_t value, so it is rejected here along with
    // any stale index.
    if (index >= model.Drives.size()) return;
    const char letter = model.Drives[index];
    b.Handle([&model, letter] { model.SetDrive(letter); });
  };
  auto shown = std::make_shared<std::vector<char>>();
  b.Add([&b, combo, &model, shown] {
    b.SyncControl(combo, model, b.Scaling().Px(SIZE{model.Width, std::max(model.Height, kDroppedHeight)}));
    if (*shown != model.Drives) {
      *shown = model.Drives;
      ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
      for (char letter : model.Drives) {
        // Each letter is shown in lower case with a colon; for example, 'C' becomes "c:".
        const wchar_t name[] = {static_cast<wchar_t>(std::towlower(static_cast<wint_t>(letter))), L':', L'\0'};
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      }
    }
    const auto at = std::find(model.Drives.begin(), model.Drives.end(), model.Drive);
    // -1 when the current drive is not in the list, which clears the combo box's selection.
    const int index = at == model.Drives.end() ? -1 : static_cast<int>(at - model.Drives.begin());
    if (::SendMessageW(combo, CB_GETCURSEL, 0, 0) != index) ::SendMessageW(combo, CB_SETCURSEL, index, 0);
  });
}

}  // namespace

SelectDirectoryView::SelectDirectoryView(Win32FrontEnd& front, TForm3& form)
    : Win32FormView(front, form, std::make_unique<SelectDirectoryKeyboard>(form)) {
  window_->onCloseRequest = [this, &form] { Dispatch([&form] { form.CloseRequest(); }); };
  Binder& b = binder_;
  const HWND w = Window();
  Panel* group = b.Group(w, form.GroupBox1, "GroupBox1");
  b.Memo(group->Handle(), form.Memo1, "Memo1");
  b.Text(w, form.Label1, "Label1");
  b.Edit(w, form.Edit1, "Edit1");
  b.Text(w, form.Label2, "Label2");
  FolderList(b, w, form);
  b.Text(w, form.Label3, "Label3");
  DriveList(b, w, form);
  b.Button(w, form.BitBtn1, "BitBtn1", [&form] { form.BitBtn1Click(); });
  b.Button(w, form.BitBtn2, "BitBtn2", [&form] { form.BitBtn2Click(); });
}

}  // namespace wux::win32
