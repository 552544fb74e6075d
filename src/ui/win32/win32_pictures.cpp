#include "ui/win32/win32_pictures.h"

#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>

#include <map>
#include <string>
#include <utility>

#include "ui/win32/win32_text.h"

namespace wux::win32 {
namespace {

struct IconDeleter {
  void operator()(HICON icon) const { ::DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

template <class T>
struct ComRelease {
  void operator()(T* object) const { object->Release(); }
};

// Keeps the first resource name it is given (a callback of the system's
// calling convention, which a lambda lacks on 32-bit Windows).
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<const wchar_t**>(found) = name;
  return FALSE;
}

// The program's first icon group (the setup icon the build links in).
HICON ModuleIcon(int size) {
  const wchar_t* first = nullptr;
  ::EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstName,
                       reinterpret_cast<LONG_PTR>(&first));
  if (!first) return nullptr;
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), first, IMAGE_ICON, size, size, LR_SHARED));
}

// One of the system's standard icons (IDI_WARNING, ...) by its number.
HICON SystemIcon(int id, int size) {
  return static_cast<HICON>(::LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

// The shell's stock icons stand in for the page pictures. Where the shell
// does not say which icon of its file a stock icon is (Wine), the icon's
// classic place in shell32.dll serves.
HICON StockIcon(SHSTOCKICONID id, int classicIndex, bool small) {
  SHSTOCKICONINFO info{};
  info.cbSize = sizeof info;
  std::wstring file = L"shell32.dll";
  int index = classicIndex;
  if (SUCCEEDED(::SHGetStockIconInfo(id, SHGSI_ICONLOCATION, &info)) && info.iIcon >= 0 && info.szPath[0]) {
    file = info.szPath;
    index = info.iIcon;
  }
  HICON icon = nullptr;
  ::ExtractIconExW(file.c_str(), index, small ? nullptr : &icon, small ? &icon : nullptr, 1);
  return icon;
}

class IconCache {
public:
  HICON Get(BuiltIn which, bool small) {
    auto& slot = icons_[{which, small}];
    if (slot.second) return slot.second;
    HICON icon = nullptr;
    const int size = small ? 16 : 32;
    switch (which) {
      case BuiltIn::SetupIcon: icon = ModuleIcon(size); break;
      case BuiltIn::Preparing: slot.first.reset(icon = StockIcon(SIID_DRIVE35, 6, small)); break;
      case BuiltIn::Warning: icon = SystemIcon(32515 /* IDI_WARNING */, size); break;
      case BuiltIn::DestinationStrip:
      case BuiltIn::ProgramFolder:
      case BuiltIn::FolderClosed: slot.first.reset(icon = StockIcon(SIID_FOLDER, 3, small)); break;
      case BuiltIn::FolderOpen: slot.first.reset(icon = StockIcon(SIID_FOLDEROPEN, 4, small)); break;
      case BuiltIn::InstallType: slot.first.reset(icon = StockIcon(SIID_DRIVENET, 9, small)); break;
      case BuiltIn::Ready: icon = SystemIcon(32516 /* IDI_INFORMATION */, size); break;
      case BuiltIn::Installing:
      case BuiltIn::Drive: slot.first.reset(icon = StockIcon(SIID_DRIVEFIXED, 8, small)); break;
    }
    if (!icon) icon = SystemIcon(32512 /* IDI_APPLICATION */, size);
    slot.second = icon;
    return icon;
  }

private:
  // The icon, and its owner when the cache must destroy it.
  std::map<std::pair<BuiltIn, bool>, std::pair<OwnedIcon, HICON>> icons_;
};

IconCache& Icons() {
  static IconCache cache;
  return cache;
}

class IconPicture : public Picture {
public:
  IconPicture(HICON icon, int size) : icon_(icon), size_(size) {}
  SIZE Size() const override { return {size_, size_}; }
  void Draw(HDC dc, int x, int y) const override { ::DrawIconEx(dc, x, y, icon_, size_, size_, 0, nullptr, DI_NORMAL); }

private:
  HICON icon_;
  int size_;
};

// The destination page's strip: a vertical navy-to-blue band with the
// folder icon near its top.
class StripPicture : public Picture {
public:
  explicit StripPicture(SIZE size) : size_(size) {}
  SIZE Size() const override { return size_; }
  void Draw(HDC dc, int x, int y) const override {
    TRIVERTEX ends[2] = {{x, y, 0x0000, 0x0000, 0x8000, 0}, {x + size_.cx, y + size_.cy, 0x0000, 0x0000, 0xFF00, 0}};
    GRADIENT_RECT band{0, 1};
    ::GradientFill(dc, ends, 2, &band, 1, GRADIENT_FILL_RECT_V);
    const int icon = 32;
    ::DrawIconEx(dc, x + (size_.cx - icon) / 2, y + 8, Icons().Get(BuiltIn::DestinationStrip, false), icon, icon, 0,
                 nullptr, DI_NORMAL);
  }

private:
  SIZE size_;
};

// A picture OLE read: bitmaps, icons and the other formats it knows.
class OlePicture : public Picture {
public:
  explicit OlePicture(IPicture* picture) : picture_(picture) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    himetric_ = {w, h};
    // A memory DC has the screen's resolution (and, unlike the screen's own
    // DC, needs no desktop window).
    const HDC screen = ::CreateCompatibleDC(nullptr);
    pixels_ = {::MulDiv(w, ::GetDeviceCaps(screen, LOGPIXELSX), 2540),
               ::MulDiv(h, ::GetDeviceCaps(screen, LOGPIXELSY), 2540)};
    ::DeleteDC(screen);
  }
  SIZE Size() const override { return pixels_; }
  void Draw(HDC dc, int x, int y) const override {
    picture_->Render(dc, x, y, pixels_.cx, pixels_.cy, 0, himetric_.cy, himetric_.cx, -himetric_.cy, nullptr);
  }

private:
  std::unique_ptr<IPicture, ComRelease<IPicture>> picture_;
  SIZE himetric_{};
  SIZE pixels_{};
};

}  // namespace

HICON BuiltInIcon(BuiltIn picture, bool small) { return Icons().Get(picture, small); }

std::shared_ptr<const Picture> BuiltInPicture(BuiltIn picture, SIZE size) {
  if (picture == BuiltIn::DestinationStrip) return std::make_shared<StripPicture>(size);
  return std::make_shared<IconPicture>(BuiltInIcon(picture, false), 32);
}

std::shared_ptr<const Picture> LoadedPicture(const TPicture& picture) {
  if (picture.Empty()) return nullptr;
  // OLE reads from a stream over a global memory block that the stream frees.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, picture.Data.size());
  if (!block) return nullptr;
  if (void* bytes = ::GlobalLock(block)) {
    std::copy(picture.Data.begin(), picture.Data.end(), static_cast<char*>(bytes));
    ::GlobalUnlock(block);
  }
  IStream* raw = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &raw))) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::unique_ptr<IStream, ComRelease<IStream>> stream(raw);
  IPicture* loaded = nullptr;
  if (FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(picture.Data.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&loaded))) ||
      !loaded)
    return nullptr;
  return std::make_shared<OlePicture>(loaded);
}

}  // namespace wux::win32
