// Linked into every test program of the Windows build. Under Wine the
// programs write into pipes, which the C runtime buffers in full: a program
// that crashed would take every line it printed with it, and the log would
// not say which test it was in.
#include <cstdio>

namespace wux::test {
namespace {

[[maybe_unused]] const int kUnbufferedOutput = [] {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  return 0;
}();

}  // namespace
}  // namespace wux::test
