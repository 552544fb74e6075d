#pragma once
// What the Qt front end's test files share: a small package whose install
// set shows every wizard page, and a fixture with the driven front end and
// the box answerer on the offscreen platform (or the display the test is
// run on when QT_QPA_PLATFORM says so).

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <memory>

#include "platform/temp_folder.h"
#include "qt_test_support.h"

namespace wux::test {

inline QString Q(const char* text) { return QString::fromLatin1(text); }

// The package: every wizard page applies (workstation prompt on), a
// picture to show, configured gradient colours and header, and readme.txt
// to install.
inline constexpr char kInstallCfg[] =
    "[Setup - Main]\r\n"
    "Install Dir=Demo\r\n"
    "Add to Program Files=1\r\n"
    "Folder=Demo Apps\r\n"
    "Work Station Prompt=1\r\n"
    "Bitmap File=logo.bmp\r\n"
    "Align Center=1\r\n"
    "Dither From=0x000080\r\n"
    "Dither To=0x402000\r\n"
    "Header=Demo Package Setup\r\n"
    "Header Font Size=30\r\n"
    "[Directories]\r\n"
    "Dir0=<INSTALLDIR>~\r\n"
    "[Files]\r\n"
    "File0=readme.txt~<INSTALLDIR>\r\n";

class QtFrontEndTest : public ::testing::Test {
protected:
  QtFrontEndTest() {
    // Tests run without a display unless told otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    front_ = std::make_unique<DrivenFrontEnd>(argc_, argv_);
    boxes_ = std::make_unique<BoxAnswerer>();
  }

  TempHost host_;
  int argc_ = 1;
  char name_[12] = "ui_qt_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<DrivenFrontEnd> front_;
  std::unique_ptr<BoxAnswerer> boxes_;
};

}  // namespace wux::test
