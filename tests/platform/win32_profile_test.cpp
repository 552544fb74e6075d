// Our private-profile reader and writer against the system's own
// GetPrivateProfileStringA and WritePrivateProfileStringA (Windows, or Wine).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/temp_folder.h"

namespace wux::test {
namespace {

// The value the system reads, with a default that no case holds.
std::string SystemRead(const std::string& file, const char* section, const char* key) {
  // The buffer is larger than the size handed to the system, so the call stays within it. The
  // returned count, not the terminating zero, sets the string's length.
  std::vector<char> buffer(IniFile::kValueBuffer + 16, '\0');
  // The system copies at most kValueBuffer characters with its terminating zero and returns the
  // count without it, or the default when the section or key is absent.
  const DWORD n =
      ::GetPrivateProfileStringA(section, key, "<default>", buffer.data(), IniFile::kValueBuffer, file.c_str());
  return std::string(buffer.data(), n);
}

struct ReadCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
};

// Each case writes one file, reads one key with IniFile and with the system, and requires the same
// string, the default included.
TEST(SystemProfile, ReadsEveryValueAsTheSystemDoes) {
  // Used by the case that compares where each reader cuts a long value at IniFile::kValueBuffer.
  const std::string longValue(1500, 'v');
  const ReadCase cases[] = {
      {"plain", "[S]\r\nk=value\r\n", "S", "k"},
      {"double quotes", "[S]\r\nk=\"quoted value\"\r\n", "S", "k"},
      {"single quotes", "[S]\r\nk='quoted value'\r\n", "S", "k"},
      {"quotes with blanks inside", "[S]\r\nk=\"  padded  \"\r\n", "S", "k"},
      {"one quote only", "[S]\r\nk=\"open\r\n", "S", "k"},
      {"blanks around", "[S]\r\n   k   =   spaced value   \r\n", "S", "k"},
      {"tabs around", "[S]\r\n\tk\t=\tvalue\t\r\n", "S", "k"},
      {"empty value", "[S]\r\nk=\r\n", "S", "k"},
      {"names in another case", "[sEcTiOn]\r\nKeY=v\r\n", "Section", "key"},
      {"first of two keys", "[S]\r\nk=first\r\nk=second\r\n", "S", "k"},
      {"first of two sections", "[S]\r\nk=first\r\n[S]\r\nk=second\r\n", "S", "k"},
      {"long value cut to the buffer", "[S]\r\nk=" + longValue + "\r\n", "S", "k"},
      {"missing key", "[S]\r\nother=1\r\n", "S", "k"},
      {"missing section", "[T]\r\nk=1\r\n", "S", "k"},
      {"key of another section", "[T]\r\nk=1\r\n[S]\r\nj=2\r\n", "S", "k"},
      {"LF line ends", "[S]\nk=lf\n", "S", "k"},
      {"no line end at the end", "[S]\r\nk=last", "S", "k"},
      {"blanks around the section name", "[ S ]\r\nk=v\r\n", "S", "k"},
  };
  TempHost host;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.WriteFile("C:\\read.ini", c.text);
    // A fresh IniFile reads the file each case has just written. ReadString is given the same
    // default as SystemRead, so absent keys and sections compare equal.
    const std::string ours = IniFile("C:\\read.ini").ReadString(c.section, c.key, "<default>");
    EXPECT_EQ(ours, SystemRead(host.Host("C:\\read.ini"), c.section, c.key));
  }
}

// One write, applied to both files in the same order.
struct Write {
  const char* section;
  const char* key;
  std::string value;
};

struct WriteCase {
  const char* name;
  std::string start;  // the file before the writes; empty: no file
  std::vector<Write> writes;
};

// The same writes go to two copies of one start file, one through IniFile and one through the
// system. The files must then match byte for byte, so line ends, spacing, section order and where
// a new key lands all have to agree.
TEST(SystemProfile, WritesTheFileTheSystemWrites) {
  const WriteCase cases[] = {
      {"sections written in order into a new file",
       "",
       {{"First", "a", "1"}, {"Second", "b", "2"}, {"First", "c", "3"}, {"Third", "d", "4"}}},
      {"a value changed in its line", "[S]\r\nk=old\r\nj=keep\r\n", {{"S", "k", "new"}}},
      {"a key added to its section", "[S]\r\nk=1\r\n[T]\r\nj=2\r\n", {{"S", "added", "3"}}},
      {"a section added at the end", "[S]\r\nk=1\r\n", {{"New", "key", "value"}}},
      {"names found in another case", "[Section]\r\nKey=1\r\n", {{"SECTION", "KEY", "2"}}},
      {"a value with blanks and quotes", "", {{"S", "k", "\"quoted\" and blanks"}}},
      {"a long value", "", {{"S", "k", std::string(1200, 'x')}}},
  };
  TempHost host;
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ourFile = "C:\\ours.ini", systemFile = "C:\\system.ini";
    // Deleting both files first makes each case start from its own text, or from no file at all
    // when start is empty.
    for (const std::string& file : {ourFile, systemFile}) {
      ::DeleteFileA(host.Host(file).c_str());
      if (!c.start.empty()) host.WriteFile(file, c.start);
    }
    IniFile ours(ourFile);
    for (const Write& w : c.writes) {
      // The two writers run in step, write for write, so a section reopened later, as First is in
      // the first case, is compared as each writer builds it.
      ours.WriteString(w.section, w.key, w.value);
      ASSERT_TRUE(::WritePrivateProfileStringA(w.section, w.key, w.value.c_str(), host.Host(systemFile).c_str()));
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, host.Host(systemFile).c_str());  // flush
    // This is compared only after the all-null call, which makes the system write out any cached
    // changes. IniFile gets no such call, so its file is read as it stands.
    EXPECT_EQ(host.ReadFile(ourFile), host.ReadFile(systemFile));
  }
}

}  // namespace
}  // namespace wux::test
