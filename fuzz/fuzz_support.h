#pragma once
// What the fuzz targets share: a scratch prefix for the whole process, a
// user who cancels every dialog, an output stream that only counts, and the
// checks that turn a broken promise into a crash the fuzzer reports.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/stream.h"
#include "platform/ui_port.h"

namespace wux::fuzz {

// Stops the run with a message when a property does not hold.
#define WUX_FUZZ_CHECK(condition)                                                        \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// A scratch prefix (C: = <tmp>/drive_c) made once and current for the
// process (removed at a normal exit).
void EnsureHost();
// Removes a folder (a Windows path) with everything in it, and makes it again.
void ResetFolder(const std::string& windowsPath);
// Writes a whole file by Windows path.
void WriteWholeFile(const std::string& windowsPath, const uint8_t* data, size_t size);
// Every regular file under the prefix must lie below one of the folders
// (Windows paths) given; aborts naming the first that does not.
void CheckFilesOnlyUnder(std::initializer_list<std::string> windowsFolders);

// Cancels every dialog, answers No to every question, enters nothing.
class CancellingUi final : public UiPort {
public:
  void ShowMessage(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  bool ErrorOkCancel(const std::string&) override { return false; }
  bool WarningNoAbort(const std::string&) override { return false; }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void ShowException(const std::string&) override {}
  void ProcessMessages() override {}
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }

private:
  bool terminated_ = false;
};

// Counts and sums what is written, keeps nothing.
class CountingSink final : public Stream {
public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    WUX_FUZZ_CHECK(count >= 0);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (int32_t i = 0; i < count; ++i) sum += bytes[i];
    written += count;
    return count;
  }
  int64_t Seek(int64_t, SeekOrigin) override { return written; }

  int64_t written = 0;
  uint32_t sum = 0;
};

}  // namespace wux::fuzz
