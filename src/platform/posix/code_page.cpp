#include "platform/code_page.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/exceptions.h"

namespace wux {
namespace {

struct IconvCloser {
  void operator()(void* cd) const {
    if (cd) iconv_close(static_cast<iconv_t>(cd));
  }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const std::string& to, const std::string& from) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

// Converts with iconv; an input sequence it cannot take is replaced by the
// replacement string and skipped one byte at a time.
std::string Convert(void* handle, std::string_view in, std::string_view replacement, bool utf8Input = false) {
  auto cd = static_cast<iconv_t>(handle);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::array<char, 256> chunk{};
  while (srcLeft > 0) {
    char* dst = chunk.data();
    size_t dstLeft = chunk.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one character (a whole UTF-8 sequence).
      out.append(replacement);
      size_t skip = 1;
      if (utf8Input) {
        const auto lead = static_cast<unsigned char>(*src);
        skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        for (size_t i = 1; i < skip; ++i)
          if (i >= srcLeft || (static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) skip = i;
      }
      src += skip;
      srcLeft -= skip;
    }
  }
  char* dst = chunk.data();
  size_t dstLeft = chunk.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(chunk.data(), chunk.size() - dstLeft);
  return out;
}

// A byte that starts a character of two bytes (iconv reports it incomplete).
bool StartsTwoByteCharacter(void* handle, char byte) {
  auto cd = static_cast<iconv_t>(handle);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = &byte;
  size_t srcLeft = 1;
  char out[16];
  char* dst = out;
  size_t dstLeft = sizeof(out);
  return iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno == EINVAL;
}

struct CodePage {
  std::string name;
  IconvHandle toUtf8;
  IconvHandle fromUtf8;
  bool singleByte = true;
  std::array<bool, 256> lead{};
  std::array<unsigned char, 256> upper{};
};

std::string IconvName(const std::string& name) {
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) return "CP" + name;
  return UpperCase(name);
}

std::unique_ptr<CodePage> MakeCodePage(const std::string& requested) {
  auto page = std::make_unique<CodePage>();
  page->name = IconvName(requested);
  page->toUtf8 = OpenIconv("UTF-8", page->name);
  page->fromUtf8 = OpenIconv(page->name, "UTF-8");
  if (!page->toUtf8 || !page->fromUtf8) throw Exception("Unknown code page: " + requested);
  auto toUtf32 = OpenIconv("UTF-32LE", page->name);
  auto fromUtf32 = OpenIconv(page->name, "UTF-32LE");
  locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  for (int b = 0; b < 256; ++b) {
    page->upper[b] = static_cast<unsigned char>(b);
    if (b < 128) {
      page->upper[b] = static_cast<unsigned char>(std::toupper(b));
      continue;
    }
    char in = static_cast<char>(b);
    if (StartsTwoByteCharacter(toUtf32.get(), in)) {
      page->lead[b] = true;
      page->singleByte = false;
    }
    const std::string wide = Convert(toUtf32.get(), std::string_view(&in, 1), "");
    if (wide.size() != 4) continue;
    char32_t c = static_cast<unsigned char>(wide[0]) | static_cast<unsigned char>(wide[1]) << 8 |
                 static_cast<unsigned char>(wide[2]) << 16 |
                 static_cast<char32_t>(static_cast<unsigned char>(wide[3])) << 24;
    if (utf8Locale) c = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8Locale));
    const char w[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                       static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    const std::string back = Convert(fromUtf32.get(), std::string_view(w, 4), "");
    if (back.size() == 1) page->upper[b] = static_cast<unsigned char>(back[0]);
  }
  if (utf8Locale) freelocale(utf8Locale);
  return page;
}

std::unique_ptr<CodePage>& Current() {
  static std::unique_ptr<CodePage> page = MakeCodePage("1252");
  return page;
}

}  // namespace

void SetCodePage(const std::string& name) { Current() = MakeCodePage(name); }

const std::string& CodePageName() { return Current()->name; }

std::string AnsiToUtf8(std::string_view ansi) {
  bool ascii = true;
  for (char c : ansi) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(ansi);
  return Convert(Current()->toUtf8.get(), ansi, "?");
}

std::string Utf8ToAnsi(std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(utf8);
  return Convert(Current()->fromUtf8.get(), utf8, "?", true);
}

bool IsLeadByte(char byte) { return Current()->lead[static_cast<unsigned char>(byte)]; }

std::string AnsiUpperCase(std::string_view s) {
  const CodePage& page = *Current();
  if (!page.singleByte) return UpperCase(s);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(page.upper[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace wux
