/*
 * Converts text between UTF-8 and a Windows code page on POSIX hosts using iconv. Each code page
 * is opened once per process into a CodePage that holds iconv handles in both directions and case
 * tables. The tables are built by probing characters through UTF-32 and the C.UTF-8 locale's
 * upper-case mapping. CodePages keeps the pages by iconv name behind a mutex, and the current page
 * becomes 1252 on first use unless SetCodePage ran. Text that is pure ASCII skips iconv entirely.
 */
#include "platform/code_page.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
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
  // iconv_open reports failure with (iconv_t)-1, not null; here it becomes an empty handle, so
  // callers test a single value.
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvHandle(cd);
}

// Converts with iconv; an input sequence it cannot take is replaced by the
// replacement string and skipped one byte at a time (a whole UTF-8 sequence
// for UTF-8 input). *replaced, when given, tells whether that happened.
std::string Convert(void* handle, std::string_view in, std::string_view replacement, bool utf8Input = false,
                    bool* replaced = nullptr) {
  auto cd = static_cast<iconv_t>(handle);
  // Resets the shift state so a stateful converter carries nothing over from an earlier call on
  // the same handle.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::array<char, 256> chunk{};
  if (replaced) *replaced = false;
  while (srcLeft > 0) {
    char* dst = chunk.data();
    size_t dstLeft = chunk.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Output produced before iconv stopped is kept, whether it stopped because the chunk was full
    // or because of a bad sequence.
    out.append(chunk.data(), chunk.size() - dstLeft);
    if (r == static_cast<size_t>(-1)) {
      // E2BIG only means the 256-byte chunk filled up. The chunk has already been appended, so
      // conversion resumes from src.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one character (a whole UTF-8 sequence).
      out.append(replacement);
      if (replaced) *replaced = true;
      // Some converters (glibc's CP949 on A2 E8) have consumed the bad
      // sequence already when they report it.
      if (srcLeft == 0) break;
      size_t skip = 1;
      if (utf8Input) {
        const auto lead = static_cast<unsigned char>(*src);
        // The skip covers the length the lead byte announces, cut short at the first byte that is
        // not a continuation byte or at the end of the input. For E4 BD 41 the skip is 2, so 41 is
        // converted next.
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
  // A final call with no input flushes pending output, such as a closing shift sequence.
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(chunk.data(), chunk.size() - dstLeft);
  return out;
}

// A byte that starts a character of two bytes (iconv reports it incomplete).
bool IsLeadByteOf(void* handle, char byte) {
  auto cd = static_cast<iconv_t>(handle);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = &byte;
  size_t srcLeft = 1;
  char out[16];
  char* dst = out;
  size_t dstLeft = sizeof(out);
  // Only EINVAL, an incomplete sequence, marks a lead byte. A byte that converts alone, or one
  // that fails with EILSEQ, does not.
  return iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno == EINVAL;
}

struct LocaleCloser {
  void operator()(locale_t locale) const {
    if (locale) freelocale(locale);
  }
};

struct CodePage {
  std::string name;
  IconvHandle toUtf8;
  IconvHandle fromUtf8;
  detail::CaseTables cases;
};

std::string IconvName(const std::string& name) {
  // A name starting with a digit, such as "932", becomes "CP932"; any other name goes through
  // UpperCase.
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) return "CP" + name;
  return UpperCase(name);
}

std::unique_ptr<CodePage> MakeCodePage(const std::string& iconvName) {
  auto page = std::make_unique<CodePage>();
  page->name = iconvName;
  page->toUtf8 = OpenIconv("UTF-8", page->name);
  page->fromUtf8 = OpenIconv(page->name, "UTF-8");
  // A code page that iconv cannot open in both directions yields nullptr, which Get reports as
  // unknown.
  if (!page->toUtf8 || !page->fromUtf8) return nullptr;
  auto toUtf32 = OpenIconv("UTF-32LE", page->name);
  auto fromUtf32 = OpenIconv(page->name, "UTF-32LE");
  // The UTF-32 handles and the locale live only while the case tables are built. Without the
  // locale, upperOf gives nothing for every character.
  const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleCloser> utf8Locale(
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr)));
  const auto isLead = [&](unsigned char byte) { return IsLeadByteOf(toUtf32.get(), static_cast<char>(byte)); };
  const auto upperOf = [&](std::string_view character) -> std::optional<std::string> {
    bool replaced = false;
    const std::string wide = Convert(toUtf32.get(), character, "", false, &replaced);
    // Only a character that converts whole into exactly one UTF-32LE unit (4 bytes) is looked up;
    // anything else has no upper-case form.
    if (replaced || wide.size() != 4 || !utf8Locale) return std::nullopt;
    // The four bytes are joined little-endian, least significant byte first, matching UTF-32LE.
    char32_t c = static_cast<unsigned char>(wide[0]) | static_cast<unsigned char>(wide[1]) << 8 |
                 static_cast<unsigned char>(wide[2]) << 16 |
                 static_cast<char32_t>(static_cast<unsigned char>(wide[3])) << 24;
    c = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8Locale.get()));
    const char w[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                       static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    // If the code page cannot hold the upper-case form, or it converts to nothing, the character
    // is left without an upper-case form.
    std::string back = Convert(fromUtf32.get(), std::string_view(w, 4), "", false, &replaced);
    if (replaced || back.empty()) return std::nullopt;
    return back;
  };
  page->cases = detail::MakeCaseTables(isLead, upperOf);
  return page;
}

// The code pages made so far, by iconv name: each is made once per process.
struct CodePages {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<CodePage>> made;
  const CodePage* current = nullptr;

  const CodePage& Get(const std::string& requested) {
    const std::string name = IconvName(requested);
    std::lock_guard lock(mutex);
    // operator[] inserts an empty slot first. If creation fails, the slot is erased so a later
    // request tries again instead of finding a null entry.
    auto& page = made[name];
    if (!page) page = MakeCodePage(name);
    if (!page) {
      made.erase(name);
      throw Exception("Unknown code page: " + requested);
    }
    // The returned reference stays valid: map nodes do not move, and a page once made is never
    // erased.
    return *page;
  }
};

CodePages& Pages() {
  static CodePages pages;
  return pages;
}

const CodePage& Current() {
  CodePages& pages = Pages();
  // When SetCodePage has not run, the first call here makes 1252 the current page.
  if (!pages.current) pages.current = &pages.Get("1252");
  return *pages.current;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void SetCodePage(const std::string& name) { Pages().current = &Pages().Get(name); }

const std::string& CodePageName() { return Current().name; }

std::string AnsiToUtf8(std::string_view ansi) {
  // ASCII text is returned unchanged without calling iconv.
  if (IsAscii(ansi)) return std::string(ansi);
  // Each sequence that the code page cannot map becomes "?" and is skipped.
  return Convert(Current().toUtf8.get(), ansi, "?");
}

std::string Utf8ToAnsi(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert(Current().fromUtf8.get(), utf8, "?", true);
}

std::optional<std::string> Utf8ToAnsiExact(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  bool replaced = false;
  std::string ansi = Convert(Current().fromUtf8.get(), utf8, "?", true, &replaced);
  // Any replacement means the text has no exact form in the code page, so nothing is returned
  // rather than text containing "?".
  if (replaced) return std::nullopt;
  return ansi;
}

namespace detail {
const CaseTables& CurrentCaseTables() { return Current().cases; }
}  // namespace detail

}  // namespace wux
