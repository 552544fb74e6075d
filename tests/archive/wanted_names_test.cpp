#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/wanted_names.h"

namespace wux::test {
namespace {

// In the listing's order, out of it, in another case, and names the
// listing does not hold: each lookup answers as membership would.
TEST(WantedNames, FindsEveryListedNameInAnyOrderAndCase) {
  const std::vector<std::string> listing = {"README.TXT", "Data\\Level1.dat", "setup.ini", "readme.txt"};
  WantedNames wanted(listing);
  const struct {
    const char* name;
    bool listed;
  } lookups[] = {
      {"README.TXT", true},       {"data\\LEVEL1.DAT", true},
      {"other.txt", false},       {"setup.ini", true},
      {"Data\\Level1.dat", true}, {"SETUP.INI", true},
      {"readme.txt", true},       {"", false},
      {"setup.in", false},        {"Data", false},
  };
  for (const auto& l : lookups) EXPECT_EQ(wanted.Contains(l.name), l.listed) << l.name;
  wanted.Rewind();
  EXPECT_TRUE(wanted.Contains("readme.txt"));
  EXPECT_FALSE(wanted.Contains("level1.dat"));

  const std::vector<std::string> none;
  WantedNames nothing(none);
  EXPECT_FALSE(nothing.Contains("README.TXT"));
}

}  // namespace
}  // namespace wux::test
