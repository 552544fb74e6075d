/*
 * Gives the form controls their behaviour. It converts font sizes between points and pixels at 96
 * dots per inch, turns typed text into the code page with a record of what was lost, keeps radio
 * groups and progress positions consistent, and switches notebook pages. A picture's size is read
 * from its file header before the picture is accepted. TDirectoryListBox rebuilds its entries from
 * the file system on every folder change and remembers the last folder of each drive so SetDrive
 * can return to it.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/text_lines.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/file_utils.h"

namespace wux {
namespace {

// MulDiv of the platform: the product divided with rounding half away from zero.
int MulDiv(int number, int numerator, int denominator) {
  // The product is taken in 64 bits so it cannot overflow. Adding or subtracting half the
  // denominator rounds half away from zero: MulDiv(35, 72, 96) = (2520 + 48) / 96 = 26.
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

constexpr int kPixelsPerInch = 96;

// Reads four little-endian bytes starting at `at`. It does no bounds check, so callers test the
// data size first.
uint32_t Le32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}
uint16_t Le16(const std::string& d, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
}

// The header size at offset 14 picks the layout. A size of 12 has 16-bit width and height at
// offsets 18 and 20; a size of 40 or more has signed 32-bit ones at 18 and 22, and a negative
// height is made positive. Any other header size, or a zero or negative dimension, is rejected.
void BitmapSize(const std::string& d, int& width, int& height) {
  if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
  const uint32_t header = Le32(d, 14);
  if (header == 12) {
    width = Le16(d, 18);
    height = Le16(d, 20);
  } else if (header >= 40 && d.size() >= 26) {
    width = static_cast<int32_t>(Le32(d, 18));
    height = static_cast<int32_t>(Le32(d, 22));
    if (height < 0) height = -height;
  } else {
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  if (width <= 0 || height <= 0) throw EInvalidGraphic("Bitmap image is not valid");
}

// The reserved word must be 0, the type 1 and the image count non-zero. Only the first directory
// entry's width and height bytes are read, and a 0 byte means 256.
void IconSize(const std::string& d, int& width, int& height) {
  if (d.size() < 22 || Le16(d, 0) != 0 || Le16(d, 2) != 1 || Le16(d, 4) == 0)
    throw EInvalidGraphic("Icon image is not valid");
  width = static_cast<uint8_t>(d[6]) == 0 ? 256 : static_cast<uint8_t>(d[6]);
  height = static_cast<uint8_t>(d[7]) == 0 ? 256 : static_cast<uint8_t>(d[7]);
}

// A placeable metafile gives its bounds in units of which its header says
// how many make an inch.
void MetafileSize(const std::string& d, int& width, int& height) {
  // The bounds are signed 16-bit values and offset 14 holds units per inch, which is rejected when
  // zero before it is used as a divisor. Bounds 0..1440 at 1440 per inch give MulDiv(1440, 96,
  // 1440) = 96 pixels.
  if (d.size() < 22 || Le32(d, 0) != 0x9AC6CDD7u) throw EInvalidGraphic("Metafile is not valid");
  const int left = static_cast<int16_t>(Le16(d, 6));
  const int top = static_cast<int16_t>(Le16(d, 8));
  const int right = static_cast<int16_t>(Le16(d, 10));
  const int bottom = static_cast<int16_t>(Le16(d, 12));
  const int inch = Le16(d, 14);
  if (inch == 0) throw EInvalidGraphic("Metafile is not valid");
  width = MulDiv(std::abs(right - left), kPixelsPerInch, inch);
  height = MulDiv(std::abs(bottom - top), kPixelsPerInch, inch);
  if (width <= 0 || height <= 0) throw EInvalidGraphic("Metafile is not valid");
}

// An enhanced metafile gives its frame in hundredths of a millimetre.
void EnhancedMetafileSize(const std::string& d, int& width, int& height) {
  // The frame is read as signed 32-bit values at offsets 24 to 36, in hundredths of a millimetre
  // (2540 per inch), and computed in 64 bits. A frame 2540 wide gives 96 pixels. Empty sizes and
  // sizes over 65536 pixels are rejected.
  if (d.size() < 88 || Le32(d, 0) != 1 || Le32(d, 40) != 0x464D4520u) throw EInvalidGraphic("Metafile is not valid");
  const auto at = [&](size_t offset) { return static_cast<int64_t>(static_cast<int32_t>(Le32(d, offset))); };
  const int64_t w = std::abs(at(32) - at(24)) * kPixelsPerInch / 2540;
  const int64_t h = std::abs(at(36) - at(28)) * kPixelsPerInch / 2540;
  if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16) throw EInvalidGraphic("Metafile is not valid");
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

}  // namespace

// Reads Height as stored, so a Height of 0 gives 0 points, not the size of the default height.
int TFont::Size() const { return MulDiv(Height, 72, kPixelsPerInch); }
// SetSize(10) gives (960 + 36) / 72 = 13 pixels. The absolute value keeps the height positive for
// negative points.
void TFont::SetSize(int points) { Height = std::abs(MulDiv(points, kPixelsPerInch, 72)); }

// The strict conversion is tried first. When it throws, the lossy conversion fills Text and Unheld
// keeps the exception's reason, so Unheld is empty exactly when the conversion held everything.
void TEdit::Typed(const std::string& utf8) {
  try {
    Text = Utf8ToAnsiChecked(utf8);
    Unheld.clear();
  } catch (const ECodePageText& e) {
    Text = Utf8ToAnsi(utf8);
    Unheld = e.AnsiReason();
  }
}

// Text the program sets is already ANSI, so any earlier typing loss no longer applies.
void TEdit::SetText(std::string ansi) {
  Text = std::move(ansi);
  Unheld.clear();
}

// This button is checked first, then every other member of Group is cleared. With an empty Group
// only this button changes.
void TRadioButton::Check() {
  Checked = true;
  for (TRadioButton* other : Group)
    if (other != this) other->Checked = false;
}

// Each button gets the whole list, itself included, so Check on any one of them reaches all the
// others. A second call replaces the groups of the listed buttons only.
void LinkRadioGroup(std::initializer_list<TRadioButton*> buttons) {
  for (TRadioButton* b : buttons) b->Group.assign(buttons.begin(), buttons.end());
}

// std::max keeps clamp's bounds ordered when Max is below Min; the position then becomes Min. With
// Min 0 and Max 100, a value of 150 gives 100.
void TProgressBar::SetPosition(int value) { Position = std::clamp(value, Min, std::max(Min, Max)); }

// Clamps again so that a lowered Max pulls Position down: Position 80 followed by SetMax(50) gives
// 50.
void TProgressBar::SetMax(int value) {
  Max = value;
  SetPosition(Position);
}

// An index that is out of range or equal to the current page returns before OnPageChanged, so the
// handler runs only on a real switch.
void TNotebook::SetPageIndex(int index) {
  if (index < 0 || index >= static_cast<int>(Pages.size()) || index == PageIndex) return;
  PageIndex = index;
  if (OnPageChanged) OnPageChanged();
}

// The extension is taken from the file-name part only, so dots in folder names are ignored, and it
// is upper-cased. An unknown extension throws before the file is read. The fields are assigned
// only after the size check passes, so a failed load keeps the previous picture.
void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string name = ExtractFileName(fileName);
  const size_t dot = name.rfind('.');
  const std::string ext = UpperCase(dot == std::string::npos ? std::string() : name.substr(dot));
  if (ext != ".BMP" && ext != ".ICO" && ext != ".WMF" && ext != ".EMF")
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  std::string bytes = ReadFileBytes(fileName);
  int w = 0, h = 0;
  if (ext == ".BMP")
    BitmapSize(bytes, w, h);
  else if (ext == ".ICO")
    IconSize(bytes, w, h);
  else if (ext == ".WMF")
    MetafileSize(bytes, w, h);
  else
    EnhancedMetafileSize(bytes, w, h);
  FileName = fileName;
  Data = std::move(bytes);
  Width = w;
  Height = h;
}

void TImage::LoadPicture(const std::string& fileName) {
  Picture.LoadFromFile(fileName);
  // LoadFromFile throws before this point on failure, so the image's size is left as it was.
  if (AutoSize) {
    Width = Picture.Width;
    Height = Picture.Height;
  }
}

// Every check happens before any state changes, so a throw leaves the folder, the entries and the
// per-drive memory as they were.
void TDirectoryListBox::SetDirectory(const std::string& path) {
  if (path.empty()) throw EInOutError("Folder not found: (empty path)");
  std::string full = fs::ExpandFileName(path);
  const auto host = fs::TryHostPath(full);
  if (!host || !fs::DirectoryExists(full)) throw EInOutError("Folder not found: " + path);
  // The folder as the file system spells it.
  std::string spelled = fs::WindowsPathOf(*host);
  // The file system's spelling is used unless it is empty or starts with another drive letter; in
  // that case the expanded path is kept.
  if (spelled.empty() ||
      std::toupper(static_cast<unsigned char>(spelled[0])) != std::toupper(static_cast<unsigned char>(full[0])))
    spelled = full;
  // Drops a trailing backslash except on a root such as "C:\", so Fill can split the rest on
  // backslashes.
  if (spelled.size() > 3 && spelled.back() == '\\') spelled.pop_back();
  // Compared before the assignment, so OnChange fires only on a real change, while Fill always
  // runs.
  const bool changed = spelled != directory_;
  directory_ = spelled;
  // The drive's index is its letter minus 'A' ('C' gives 2). The vector grows on demand to hold
  // it.
  const size_t drive = static_cast<size_t>(std::toupper(static_cast<unsigned char>(directory_[0])) - 'A');
  if (lastOnDrive_.size() <= drive) lastOnDrive_.resize(drive + 1);
  lastOnDrive_[drive] = directory_;
  Fill();
  if (changed && OnChange) OnChange();
}

// For "C:\Windows\System" the entries are "C:\" at level 0, Windows at level 1 and System at level
// 2, all Open, followed by the sub-folders at level 3.
void TDirectoryListBox::Fill() {
  items_.clear();
  // The root and each folder down to the current one.
  std::string root = directory_.substr(0, 3);
  items_.push_back({root, 0, true});
  std::string rest = directory_.size() > 3 ? directory_.substr(3) : std::string();
  int level = 1;
  while (!rest.empty()) {
    const size_t cut = rest.find('\\');
    items_.push_back({rest.substr(0, cut), level++, true});
    rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  }
  // Its sub-folders, sorted by name without regard to case.
  std::vector<std::string> subs;
  // The search asks for every attribute along with directories, but only entries flagged as
  // directories are kept, and the "." and ".." entries are skipped.
  for (const SearchRec& r : fs::FindFiles(IncludeTrailingBackslash(directory_) + "*.*",
                                          faDirectory | faHidden | faSysFile | faReadOnly | faArchive))
    if ((r.attr & faDirectory) && r.name != "." && r.name != "..") subs.push_back(r.name);
  std::sort(subs.begin(), subs.end(),
            [](const std::string& a, const std::string& b) { return AnsiUpperCase(a) < AnsiUpperCase(b); });
  for (const std::string& s : subs) items_.push_back({s, level, false});
}

// An out-of-range index gives the current folder. For an Open entry the path joins the Open
// entries up to the index. For a sub-folder it joins every Open entry and then the sub-folder's
// name; in the example above, index 1 gives the root joined with Windows.
std::string TDirectoryListBox::ItemPath(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return directory_;
  const auto at = static_cast<size_t>(index);
  std::string path = items_[0].Name;
  for (size_t i = 1; i < items_.size() && items_[i].Open && i <= at; ++i)
    path = IncludeTrailingBackslash(path) + items_[i].Name;
  if (!items_[at].Open) path = IncludeTrailingBackslash(path) + items_[at].Name;
  return path;
}

void TDirectoryListBox::OpenItem(int index) {
  // Out-of-range indexes are ignored. SetDirectory can still throw when the folder has gone.
  if (index >= 0 && index < static_cast<int>(items_.size())) SetDirectory(ItemPath(index));
}

// Accepts a lower-case letter. A drive with no remembered folder opens at its root, "X:\".
void TDirectoryListBox::SetDrive(char letter) {
  const size_t drive = static_cast<size_t>(std::toupper(static_cast<unsigned char>(letter)) - 'A');
  std::string target =
      drive < lastOnDrive_.size() && !lastOnDrive_[drive].empty()
          ? lastOnDrive_[drive]
          : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) + ":\\";
  SetDirectory(target);
}

void TDriveComboBox::Fill() {
  Drives.clear();
  for (char letter : fs::DriveLetters()) Drives.push_back(letter);
}

// A letter missing from Drives, or equal to the current one, changes nothing and fires no
// OnChange.
void TDriveComboBox::SetDrive(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (std::find(Drives.begin(), Drives.end(), letter) == Drives.end() || letter == Drive) return;
  Drive = letter;
  if (OnChange) OnChange();
}

}  // namespace wux
