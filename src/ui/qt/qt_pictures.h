#pragma once
// The pictures of the setup program's windows, drawn in code: the setup
// icon, the page icons of the wizard, the button glyphs and the folder list
// icons. And the picture a form loaded from a file (TPicture).

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "forms/controls.h"

namespace wux::qt {

enum class Picture {
  SetupIcon,         // 32 x 32: the main screen's icon and every window's icon
  Preparing,         // 32 x 32: the preparation window's picture
  Warning,           // 32 x 32: the wizard's warning page
  DestinationStrip,  // the strip along the destination page's left edge
  ProgramFolder,     // 32 x 32: folders page
  InstallType,       // 32 x 32: install-type page
  Ready,             // 32 x 32: Ready page
  Installing,        // 32 x 32: install progress page
  GlyphCancel,       // 16 x 16 button glyphs
  GlyphBack,
  GlyphNext,
  GlyphInstall,
  GlyphOk,
  FolderClosed,  // 16 x 16 folder list icons
  FolderOpen,
  Drive,
};

// The picture at its natural size; `size` is used by the pictures that fill
// a control (DestinationStrip).
QPixmap BuiltInPicture(Picture picture, QSize size = {});
QIcon BuiltInIcon(Picture picture);

// The picture of a form's image as loaded from a file; a null pixmap when
// the bytes are no picture Qt can read.
QPixmap PictureOf(const TPicture& picture);

}  // namespace wux::qt
