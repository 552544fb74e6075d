#pragma once
// FileNeededLater for every file of a list at once. The install run asks,
// for each file it copies, whether a later entry of the list still names it
// (a substring of the whole entry, both upper-cased); asked of the list each
// time, that costs the list's length per file. Here the list is read once:
// each name learns the last entry that contains it.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace wux {

class LaterMentions {
public:
  // The entries of a file list and the file names that will be asked for.
  LaterMentions(const std::vector<std::string>& entries, const std::vector<std::string>& names);

  // FileNeededLater(entries, name, position), for a name given above.
  bool After(const std::string& name, size_t position) const;

private:
  // name (upper-cased) -> 1 + the last entry that contains it
  std::unordered_map<std::string, size_t> last_;
};

}  // namespace wux
