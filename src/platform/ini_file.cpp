/*
 * Reads and writes INI files through ProfileText, the parsed text that Cache keeps together with
 * the file's stamp and the process-wide write count taken when it was read. Every read goes
 * through Current, which reuses the cache only while both still match and otherwise reads and
 * parses the whole file again. A write runs ForWrite, then a ProfileText edit that returns the
 * offset of its first changed byte, then Store, which rewrites the file from that offset and
 * records the new stamp and count. IniText applies the same reading rules to a fixed text.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/profile_text.h"

namespace wux {

std::optional<int32_t> StrToInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  // A sign with nothing after it, such as "-", leaves no digits and is refused by the next check.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return std::nullopt;
  uint64_t value = 0;
  // Hexadecimal accepts up to 32 bits and reads them as two's complement: "$FFFFFFFF" gives -1,
  // and "-$1" negates 1 to give -1.
  if (text[i] == '$') {
    if (++i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      // The check runs after every digit, so value stays well inside uint64_t however long the
      // text is.
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    uint32_t bits = static_cast<uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // 0x80000000 is let through so that "-2147483648" converts; after the loop it is refused when
    // there is no minus sign.
    if (value > 0x80000000ull) return std::nullopt;
  }
  if (!negative && value > 0x7FFFFFFFull) return std::nullopt;
  // The negation is done in unsigned arithmetic, so 2147483648 becomes INT32_MIN without signed
  // overflow.
  return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : static_cast<int32_t>(value);
}

int32_t StrToIntDef(std::string_view text, int32_t def) { return StrToInt(text).value_or(def); }

namespace {

// Counts the writes of every IniFile object of the process. A file's stamp
// cannot tell two writes of the same length apart within one tick of the
// host's clock, so a cached text is trusted only while no other object has
// written since.
std::atomic<uint64_t> writesInProcess{0};

}  // namespace

namespace profile {

std::optional<std::string> GetValue(std::string_view text, std::string_view section, std::string_view key) {
  return ProfileText(text).GetValue(section, key, IniFile::kValueBuffer);
}

std::vector<std::string> GetKeys(std::string_view text, std::string_view section, size_t bufferSize) {
  return ProfileText(text).GetKeys(section, bufferSize);
}

bool HasSection(std::string_view text, std::string_view section) { return ProfileText(text).HasSection(section); }

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  ProfileText profile(text);
  profile.SetValue(section, key, value);
  return profile.Text();
}

std::string RemoveSection(std::string_view text, std::string_view section) {
  ProfileText profile(text);
  profile.RemoveSection(section);
  return profile.Text();
}

}  // namespace profile

namespace {

// Any backslash, slash or colon counts as a folder, so "C:win.ini" is kept as given and is not
// moved into the Windows folder.
bool HasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

}  // namespace

IniFile::IniFile(const std::string& fileName)
    : fileName_(HasFolder(fileName) ? fileName : fs::WindowsDirectory() + "\\" + fileName) {}

const ProfileText* IniFile::Current() const {
  // The stamp first: a file that changes while it is read is read again
  // next time.
  const auto stamp = fs::StampOf(fileName_);
  if (!stamp) {
    cache_.reset();
    return nullptr;
  }
  const uint64_t writes = writesInProcess.load();
  if (cache_ && cache_->stamp == *stamp && cache_->writes == writes) return &cache_->text;
  // A stale cache is dropped before the read, so a failed read leaves no cache behind.
  cache_.reset();
  try {
    FileStream file(fileName_, fmOpenRead | fmShareDenyWrite);
    // A negative size is taken as zero. The text is then cut to what Read actually returned, in
    // case the file was shorter than its reported size.
    std::string text(static_cast<size_t>(std::max<int64_t>(0, file.Size())), '\0');
    text.resize(static_cast<size_t>(file.Read(text.data(), static_cast<int32_t>(text.size()))));
    cache_.emplace(Cache{ProfileText(text), *stamp, writes});
  } catch (const Exception&) {
    return nullptr;
  }
  return &cache_->text;
}

ProfileText& IniFile::ForWrite() {
  if (Current()) return cache_->text;
  // A file that is there but cannot be read must not be replaced by the
  // one line about to be written.
  if (fs::FileExists(fileName_)) throw EIniFileException("Unable to write to " + fileName_);
  // A missing file starts as an empty text with a default stamp; Store replaces the stamp once the
  // write succeeds.
  cache_.emplace(Cache{ProfileText(), fs::FileStamp{}, writesInProcess.load()});
  return cache_->text;
}

void IniFile::Store(size_t changedFrom) {
  // Written over the file in place, from the first byte that changed, so
  // that it keeps its mode, owner and links; a read-only file is refused as
  // WritePrivateProfileString refuses it.
  const ProfileText& text = cache_->text;
  // RewriteFile is first asked to write only the text from changedFrom, at that offset. When that
  // yields no stamp and the offset is not zero, the whole text is tried from the start.
  auto stamp = fs::RewriteFile(fileName_, text.TextFrom(changedFrom), static_cast<int64_t>(changedFrom));
  if (!stamp && changedFrom > 0) stamp = fs::RewriteFile(fileName_, text.Text());
  if (!stamp) {
    // The edited text never reached the file, so the cache is dropped and the next access reads
    // again whatever the file now holds.
    cache_.reset();
    throw EIniFileException("Unable to write to " + fileName_);
  }
  cache_->stamp = *stamp;
  // The incremented count becomes this cache's own. This object's next read still hits its cache,
  // while every other IniFile object sees a newer count and reads again.
  cache_->writes = ++writesInProcess;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const ProfileText* text = Current();
  if (!text) return def;
  return text->GetValue(section, key, kValueBuffer).value_or(def);
}

std::string IniText::ReadString(std::string_view section, std::string_view key, const std::string& def) const {
  return text_.GetValue(section, key, IniFile::kValueBuffer).value_or(def);
}

int32_t IniText::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  std::string value = ReadString(section, key, "");
  // "0x1A" becomes "$1A" for StrToInt. A bare "0x" is left unchanged, does not convert, and so
  // yields def.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value = "$" + value.substr(2);
  if (value.empty()) return def;
  return StrToIntDef(value, def);
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // def goes through ReadInteger as 1 or 0. Any non-zero number, such as 2 or -1, reads as true,
  // and text that does not convert gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniText::ReadSection(std::string_view section, size_t bufferSize) const {
  return text_.GetKeys(section, bufferSize);
}

IniText IniFile::Snapshot() const {
  const ProfileText* text = Current();
  // A missing or unreadable file gives an IniText over empty text.
  return text ? IniText(*text) : IniText();
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
  std::string value = ReadString(section, key, "");
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value = "$" + value.substr(2);
  if (value.empty()) return def;
  return StrToIntDef(value, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  const ProfileText* text = Current();
  if (!text) return {};
  return text->GetKeys(section, kKeyListBuffer);
}

bool IniFile::SectionExists(const std::string& section) const {
  const ProfileText* text = Current();
  return text && text->HasSection(section);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // SetValue returns the offset of the first byte it changed, and Store writes from there.
  Store(ForWrite().SetValue(section, key, value));
}

void IniFile::EraseSection(const std::string& section) {
  const size_t changed = ForWrite().RemoveSection(section);
  // npos means there was nothing to remove, so the file is not written and keeps its stamp.
  if (changed != ProfileText::npos) Store(changed);
}

}  // namespace wux
