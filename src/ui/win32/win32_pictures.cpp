#include "ui/win32/win32_pictures.h"

#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>
#include <shlobj.h>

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
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), first, IMAGE_ICON, size, size, 0));
}

// One of the system's standard icons (IDI_WARNING, ...) by its number, made
// at the size asked for by the common controls (version 6, which the
// manifest asks for), else a copy of the system's own size, which DrawIconEx
// stretches.
HICON SystemIcon(int id, int size) {
  using ScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = reinterpret_cast<ScaleDown>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  HICON icon = nullptr;
  if (scaleDown && SUCCEEDED(scaleDown(nullptr, MAKEINTRESOURCEW(id), size, size, &icon))) return icon;
  const auto shared = static_cast<HICON>(::LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_SHARED));
  return shared ? ::CopyIcon(shared) : nullptr;
}

// The shell's stock icons stand in for the page pictures. Where the shell
// does not say which icon of its file a stock icon is (Wine), the icon's
// classic place in shell32.dll serves.
HICON StockIcon(SHSTOCKICONID id, int classicIndex, int size) {
  SHSTOCKICONINFO info{};
  info.cbSize = sizeof info;
  std::wstring file = L"shell32.dll";
  int index = classicIndex;
  if (SUCCEEDED(::SHGetStockIconInfo(id, SHGSI_ICONLOCATION, &info)) && info.iIcon >= 0 && info.szPath[0]) {
    file = info.szPath;
    index = info.iIcon;
  }
  HICON icon = nullptr;
  if (FAILED(::SHDefExtractIconW(file.c_str(), index, 0, &icon, nullptr, static_cast<UINT>(size)))) return nullptr;
  return icon;
}

class IconCache {
public:
  HICON Get(BuiltIn which, int size) {
    OwnedIcon& slot = icons_[{which, size}];
    if (slot) return slot.get();
    HICON icon = nullptr;
    switch (which) {
      case BuiltIn::SetupIcon: icon = ModuleIcon(size); break;
      case BuiltIn::Preparing: icon = StockIcon(SIID_DRIVE35, 6, size); break;
      case BuiltIn::Warning: icon = SystemIcon(32515 /* IDI_WARNING */, size); break;
      case BuiltIn::DestinationStrip:
      case BuiltIn::ProgramFolder:
      case BuiltIn::FolderClosed: icon = StockIcon(SIID_FOLDER, 3, size); break;
      case BuiltIn::FolderOpen: icon = StockIcon(SIID_FOLDEROPEN, 4, size); break;
      case BuiltIn::InstallType: icon = StockIcon(SIID_DRIVENET, 9, size); break;
      case BuiltIn::Ready: icon = SystemIcon(32516 /* IDI_INFORMATION */, size); break;
      case BuiltIn::Installing:
      case BuiltIn::Drive: icon = StockIcon(SIID_DRIVEFIXED, 8, size); break;
    }
    if (!icon) icon = SystemIcon(32512 /* IDI_APPLICATION */, size);
    slot.reset(icon);
    return icon;
  }

private:
  std::map<std::pair<BuiltIn, int>, OwnedIcon> icons_;
};

IconCache& Icons() {
  static IconCache cache;
  return cache;
}

// A built-in icon, 32 pixels at 96 DPI, made at the size it is drawn at.
class IconPicture : public Picture {
public:
  explicit IconPicture(BuiltIn which) : which_(which) {}
  SIZE Size() const override { return {kSize, kSize}; }
  void Draw(HDC dc, int x, int y, const Scale& scale) const override {
    const int size = scale.Px(kSize);
    ::DrawIconEx(dc, x, y, Icons().Get(which_, size), size, size, 0, nullptr, DI_NORMAL);
  }

private:
  static constexpr int kSize = 32;
  BuiltIn which_;
};

// The destination page's strip: a vertical navy-to-blue band with the
// folder icon near its top.
class StripPicture : public Picture {
public:
  explicit StripPicture(SIZE size) : size_(size) {}
  SIZE Size() const override { return size_; }
  void Draw(HDC dc, int x, int y, const Scale& scale) const override {
    const SIZE size = scale.Px(size_);
    TRIVERTEX ends[2] = {{x, y, 0x0000, 0x0000, 0x8000, 0}, {x + size.cx, y + size.cy, 0x0000, 0x0000, 0xFF00, 0}};
    GRADIENT_RECT band{0, 1};
    ::GradientFill(dc, ends, 2, &band, 1, GRADIENT_FILL_RECT_V);
    const int icon = scale.Px(32);
    ::DrawIconEx(dc, x + (size.cx - icon) / 2, y + scale.Px(8), Icons().Get(BuiltIn::DestinationStrip, icon), icon,
                 icon, 0, nullptr, DI_NORMAL);
  }

private:
  SIZE size_;
};

// A picture OLE read: bitmaps, icons and the other formats it knows.
class OlePicture : public Picture {
public:
  // `size`: the picture's size as the forms know it (a bitmap's or icon's
  // pixels); empty to take OLE's.
  OlePicture(IPicture* picture, SIZE size) : picture_(picture) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture_->get_Width(&w);
    picture_->get_Height(&h);
    himetric_ = {w, h};
    // OLE measures in hundredths of a millimetre at the screen's DPI.
    pixels_ = size.cx > 0 && size.cy > 0 ? size : SIZE{::MulDiv(w, kModelDpi, 2540), ::MulDiv(h, kModelDpi, 2540)};
  }
  SIZE Size() const override { return pixels_; }
  void Draw(HDC dc, int x, int y, const Scale& scale) const override {
    const SIZE size = scale.Px(pixels_);
    picture_->Render(dc, x, y, size.cx, size.cy, 0, himetric_.cy, himetric_.cx, -himetric_.cy, nullptr);
  }

private:
  std::unique_ptr<IPicture, ComRelease<IPicture>> picture_;
  SIZE himetric_{};
  SIZE pixels_{};
};

}  // namespace

HICON BuiltInIcon(BuiltIn picture, int pixels) { return Icons().Get(picture, pixels); }

std::shared_ptr<const Picture> BuiltInPicture(BuiltIn picture, SIZE size) {
  if (picture == BuiltIn::DestinationStrip) return std::make_shared<StripPicture>(size);
  return std::make_shared<IconPicture>(picture);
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
  return std::make_shared<OlePicture>(loaded, SIZE{picture.Width, picture.Height});
}

}  // namespace wux::win32
