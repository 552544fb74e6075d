#pragma once
// The pictures of the setup program's windows: the setup icon (the
// program's own icon resource), the page icons, the folder list's icons
// (the shell's stock icons) and the pictures a form loaded from a file
// (TPicture), which OLE reads from the kept bytes.

#include <windows.h>

#include <memory>

#include "forms/controls.h"
#include "ui/win32/win32_dpi.h"

namespace wux::win32 {

class Picture {
public:
  virtual ~Picture() = default;
  // The size in pixels of a 96-DPI screen, as the forms lay it out.
  virtual SIZE Size() const = 0;
  // Draws the picture with its top left corner at x, y, at the scale's DPI.
  virtual void Draw(HDC dc, int x, int y, const Scale& scale) const = 0;
};

enum class BuiltIn {
  SetupIcon,         // 32 x 32: the main screen's icon and every window's icon
  Preparing,         // the preparation window's picture
  Warning,           // the wizard's warning page
  DestinationStrip,  // the strip along the destination page's left edge
  ProgramFolder,
  InstallType,
  Ready,
  Installing,
  FolderClosed,  // 16 x 16, the folder list
  FolderOpen,
  Drive,
};

// A built-in picture; `size` is the size of the pictures that fill their
// control (DestinationStrip).
std::shared_ptr<const Picture> BuiltInPicture(BuiltIn picture, SIZE size = {});
// The icon handle of a built-in icon picture at a size in pixels (for the
// window icons and the folder list), owned by the picture cache.
HICON BuiltInIcon(BuiltIn picture, int pixels);

// A picture loaded from a file, or nullptr when its bytes are no picture
// that OLE can read.
std::shared_ptr<const Picture> LoadedPicture(const TPicture& picture);

}  // namespace wux::win32
