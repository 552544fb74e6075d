#pragma once
// Where the programs' text goes: standard output and standard error, log
// files, and strings. The setup program writes everything through this small
// interface instead of std::ostream: the C++ stream library, once linked,
// brings every locale facet with it and would more than double the size of
// the Windows install.exe, which must fit on a set's first disk.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace wux {

// A sink for UTF-8 text (or the bytes of a file being written).
class TextOutput {
public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // Hands what is buffered to the system.
  virtual void Flush() {}
};

inline TextOutput& operator<<(TextOutput& out, std::string_view text) {
  out.Write(text);
  return out;
}

inline TextOutput& operator<<(TextOutput& out, char c) {
  out.Write(std::string_view(&c, 1));
  return out;
}

template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) TextOutput& operator<<(TextOutput& out, T value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.Write(std::string_view(digits, static_cast<size_t>(end - digits)));
  return out;
}

// `out << kFlush` flushes, as std::flush does a C++ stream.
inline constexpr struct FlushText {
} kFlush;

inline TextOutput& operator<<(TextOutput& out, FlushText) {
  out.Flush();
  return out;
}

// Collects the text in a string.
class StringOutput final : public TextOutput {
public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

private:
  std::string text_;
};

// The process's standard output and standard error. Where one of them is a
// Windows console, the text is shown as UTF-16, so every name appears as
// written whatever the console's code page; files, pipes and Linux
// terminals get the bytes unchanged. Standard error is written at once,
// standard output when flushed or as the C library buffers it.
TextOutput& StandardOutput();
TextOutput& StandardError();

}  // namespace wux
