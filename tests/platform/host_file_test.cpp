/*
 * Tests reading and writing host files by UTF-8 host paths, outside the Windows drive map, and
 * collecting text output in memory; each file test works in its own TempFolder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/host_file.h"
#include "platform/temp_folder.h"
#include "platform/text_output.h"

namespace wux::test {
namespace {

// A host file named in UTF-8 with letters no single code page holds.
TEST(HostFile, WritesAndReadsByItsUtf8Name) {
  TempFolder scratch;
  const std::string folder = scratch.HostPath();
  const std::string path = folder + "/Gr\u00F6\u00DFe \u041D\u0430.log";  // "Größe На.log", in UTF-8
  {
    HostOutputFile out(path);
    // The largest uint64_t checks that unsigned 64-bit numbers print in full, not as a signed or
    // cut value.
    out << "line " << 42 << ' ' << -7 << ' ' << uint64_t{18446744073709551615u} << "\n" << std::string("end");
  }
  std::string bytes;
  ASSERT_TRUE(ReadHostFile(path, 100, bytes));
  EXPECT_EQ(bytes, "line 42 -7 18446744073709551615\nend");
  EXPECT_TRUE(HostFileExists(path));

  // The length 4 keeps the zero byte in the text; the reads below show the limit admits a file of
  // exactly its size and refuses a longer one.
  EXPECT_TRUE(WriteHostFile(path, std::string("a\0\r\n", 4)));
  EXPECT_TRUE(ReadHostFile(path, 4, bytes));  // exactly the limit
  EXPECT_EQ(bytes, std::string("a\0\r\n", 4));
  EXPECT_FALSE(ReadHostFile(path, 3, bytes));  // longer than the limit
}

TEST(HostFile, WhatCannotBeReadOrWrittenIsSaid) {
  TempFolder scratch;
  const std::string folder = scratch.HostPath();
  std::string bytes;
  EXPECT_FALSE(ReadHostFile(folder + "/missing", 100, bytes));
  EXPECT_FALSE(ReadHostFile(folder, 100, bytes));  // a folder
  EXPECT_FALSE(HostFileExists(folder));
  EXPECT_FALSE(HostFileExists(folder + "/missing"));
  EXPECT_FALSE(WriteHostFile(folder + "/no/such/file", "x"));
  const std::string unwritable = folder + "/no/such/\xC3\xA9.log";
  try {
    HostOutputFile out(unwritable);
    ADD_FAILURE() << "created " << unwritable;
  } catch (const EFCreateError& e) {
    // The message is compared as UTF-8, so it carries the host path's bytes as they were given.
    EXPECT_EQ(Utf8Message(e), "Cannot create file " + unwritable);
  }
}

TEST(TextOutput, StringOutputCollectsWhatIsWritten) {
  StringOutput out;
  out << "a" << 'b' << uint8_t{7} << int64_t{-9000000000} << kFlush;
  EXPECT_EQ(out.Text(), "ab7-9000000000");
  out.Clear();
  out << "";
  EXPECT_EQ(out.Text(), "");
}

}  // namespace
}  // namespace wux::test
