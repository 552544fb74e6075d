#pragma once
// The project's exception hierarchy. Every failure is reported by raising an
// exception that carries a fixed English message; classes stand in for the
// platform classes the setup program was written against (stream, file and
// INI errors) and the component exceptions derive from `Exception` directly.

#include <stdexcept>
#include <string>

namespace wux {

// Messages are the system's 8-bit text (names and paths in the code page),
// except where marked as UTF-8: raised by code that names host files or
// repeats what a user gave (Utf8Error). Utf8Message and AnsiMessage
// (code_page.h) give either form.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
  bool Utf8() const { return utf8_; }
  void MarkUtf8() { utf8_ = true; }

private:
  bool utf8_ = false;
};

// An exception of class E whose message is UTF-8 text.
template <class E>
E Utf8Error(const std::string& message) {
  E error(message);
  error.MarkUtf8();
  return error;
}

#define WUX_DECLARE_EXCEPTION(Name, Base)                        \
  class Name : public Base {                                     \
  public:                                                        \
    explicit Name(const std::string& message) : Base(message) {} \
  }

// Stream errors: opening, creating, reading and writing files and streams.
WUX_DECLARE_EXCEPTION(EStreamError, Exception);
WUX_DECLARE_EXCEPTION(EFOpenError, EStreamError);    // "Cannot open file %s"
WUX_DECLARE_EXCEPTION(EFCreateError, EStreamError);  // "Cannot create file %s"
WUX_DECLARE_EXCEPTION(EReadError, EStreamError);     // "Stream read error"
WUX_DECLARE_EXCEPTION(EWriteError, EStreamError);    // "Stream write error"
// Input/output errors of folder operations ("Unable to create directory").
WUX_DECLARE_EXCEPTION(EInOutError, Exception);
// Private-profile writes that the file system refused ("Unable to write to ...").
WUX_DECLARE_EXCEPTION(EIniFileException, Exception);
// A Windows path that names no drive of the drive map.
WUX_DECLARE_EXCEPTION(EPathError, EInOutError);
// The user stopped what was going on; the application's default handler
// shows no box for it.
WUX_DECLARE_EXCEPTION(EAbort, Exception);

}  // namespace wux
